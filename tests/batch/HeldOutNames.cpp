/*
 * Reads the held-out person names from the IPAdic noun dictionary once, on first use. It also
 * offers two katakana conversions for building test names: to half-width forms through a table
 * built once from Unicode normalization, and to hiragana by a fixed code-point shift.
 */
#include "tests/batch/HeldOutNames.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const char* const dictionary = "/usr/share/chasen/ipadic/Noun.name.dic";

HeldOutNames read() {
    HeldOutNames names;
    QFile file(QString::fromLatin1(dictionary));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << dictionary << " is missing: install ipadic-common (scripts/deps.sh)";
        return names;
    }
    const QRegularExpression entry(QStringLiteral(
        R"(^\(品詞 \(名詞 固有名詞 人名 (\S+)\)\) \(\(見出し語 \((\S+) \d+\)\) \(読み \{?([^/)}]+))"));
    int number = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        if (++number % 5 != 0)
            continue;
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        if (match.captured(1) == QStringLiteral("姓")) {
            names.surnames.push_back(match.captured(2));
            names.readings.push_back(match.captured(3));
        } else if (match.captured(1) == QStringLiteral("名")) {
            names.givenNames.push_back(match.captured(2));
            names.givenReadings.push_back(match.captured(3));
        }
    }
    return names;
}

} // namespace

const HeldOutNames& heldOutNames() {
    // A function-local static, so the dictionary is read on the first call only; C++ runs that
    // initialization once, even across threads.
    static const HeldOutNames names = read();
    return names;
}

QString halfWidth(const QString& text) {
    static const QHash<QChar, QString> forms = [] {
        // Every half-width katakana, and the voiced ones as a kana and its half-width mark.
        QHash<QChar, QString> table;
        for (char16_t unit = 0xFF66; unit <= 0xFF9D; ++unit) {
            const QString half(QChar{unit});
            // Keyed by the NFKC form, which is the full-width kana, so ｶ is found under カ.
            table.insert(half.normalized(QString::NormalizationForm_KC).front(), half);
        }
        for (char16_t unit = u'ァ'; unit <= u'ヴ'; ++unit) {
            const QString decomposed =
                QString(QChar{unit}).normalized(QString::NormalizationForm_D);
            // Voiced kana decompose into a base kana and U+3099 or U+309A: ダ gives タ plus U+3099
            // and is stored as ﾀﾞ.
            if (decomposed.size() == 2 && table.contains(decomposed[0]))
                table.insert(QChar{unit},
                             table.value(decomposed[0]) + (decomposed[1] == QChar(0x3099)
                                                               ? QStringLiteral("ﾞ")
                                                               : QStringLiteral("ﾟ")));
        }
        table.insert(u'ー', QStringLiteral("ｰ"));
        table.insert(u' ', QStringLiteral(" "));
        return table;
    }();
    QString half;
    for (const QChar c : text)
        half += forms.value(c, QString(c));
    return half;
}

QString hiragana(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        // Katakana ァ to ヶ sit 0x60 above their hiragana, so ヤ U+30E4 becomes や U+3084; ー and
        // half-width forms lie outside the range and are kept.
        if (c.unicode() >= u'ァ' && c.unicode() <= u'ヶ')
            c = QChar(static_cast<char16_t>(c.unicode() - 0x60));
    }
    return result;
}
