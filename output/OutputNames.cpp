#include "output/OutputNames.h"

#include "seal/SealKinds.h"

#include <QFileInfo>
#include <QStringView>

#include <unicode/uchar.h>

#include <string_view>

namespace output {

namespace {

// The longest file name, in bytes, that the file systems in use take.
constexpr qsizetype maxFileNameBytes = 255;

bool isVisibleRefused(char32_t c) {
    static constexpr std::u32string_view refused = U"\\/:*?\"<>|";
    return refused.find(c) != std::u32string_view::npos;
}

// Characters that show nothing or only steer how text is laid out (format characters and
// Unicode's default-ignorable code points): two names that differ only in them look alike. The
// zero-width joiner and the variation selectors are kept, as part of the characters they join
// or select (an emoji sequence, 葛 + U+E0102).
bool isInvisibleInName(char32_t c) {
    // Kana and the CJK ideographs, what names are mostly made of, are none of them.
    if (c < 0xA0 || c == 0x200D || (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF))
        return false;
    const auto code = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(code, UCHAR_VARIATION_SELECTOR))
        return false;
    return u_charType(code) == U_FORMAT_CHAR ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// The length of the text in UTF-8, in bytes.
qsizetype utf8Length(QStringView text) {
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // A surrogate pair is four bytes, two for each half.
        bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    }
    return bytes;
}

QString codeOf(char32_t c) {
    return QStringLiteral("U+%1").arg(
        QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Calls visit(code point, index, length) for each code point; a surrogate that is not part of a
// pair is visited as itself. Stops when visit returns false.
template <typename Visit> void forEachCodePoint(const QString& text, Visit visit) {
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!visit(QChar::surrogateToUcs4(c, text.at(i + 1)), i, 2))
                return;
            i += 2;
        } else {
            if (!visit(char32_t(c.unicode()), i, 1))
                return;
            ++i;
        }
    }
}

} // namespace

QString outputFolderName() {
    return QStringLiteral("印鑑画像");
}

QString outputFolderIn(const QString& desktopDir) {
    return desktopDir + QLatin1Char('/') + outputFolderName();
}

QString extensionFor(const QString& formatText) {
    QString extension = formatText;
    for (QChar& c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

QString filePrefixOf(SealKind kind) {
    return QString::fromUtf16(rowOf(kind).filePrefix);
}

QString sealFileName(const QString& name, const QString& formatText, SealKind kind) {
    return filePrefixOf(kind) + QLatin1Char('_') + name + QLatin1Char('.') +
           extensionFor(formatText);
}

bool isTaken(const QString& path) {
    const QFileInfo target(path);
    return (target.exists() || target.isSymLink()) && !target.isDir();
}

QString sealFilePath(const QString& dir, const QString& name, const QString& formatText,
                     SealKind kind) {
    return dir + QLatin1Char('/') + sealFileName(name, formatText, kind);
}

bool isRefusedInFileName(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           QChar::isSurrogate(c) || isVisibleRefused(c) || isInvisibleInName(c);
}

std::optional<char32_t> firstRefusedCharacter(const QString& text) {
    std::optional<char32_t> refused;
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        if (isRefusedInFileName(c))
            refused = c;
        return !refused;
    });
    return refused;
}

QString refusedFileNameReason(const QString& fileName) {
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QStringLiteral("ファイル名がありません");
    if (const std::optional<char32_t> refused = firstRefusedCharacter(fileName)) {
        if (isVisibleRefused(*refused)) {
            return QStringLiteral("ファイル名に使えない文字「%1」が含まれています")
                .arg(QString::fromUcs4(&*refused, 1));
        }
        return QStringLiteral("ファイル名に使えない制御文字 (%1) が含まれています")
            .arg(codeOf(*refused));
    }
    if (utf8Length(fileName) > maxFileNameBytes)
        return fileNameTooLongReason();
    return {};
}

QString refusedSealTextReason(const QString& text) {
    std::optional<char32_t> refused;
    forEachCodePoint(text, [&](char32_t c, qsizetype, qsizetype) {
        if (isRefusedInFileName(c) && !isVisibleRefused(c))
            refused = c;
        return !refused;
    });
    if (!refused)
        return {};
    return QStringLiteral("使えない制御文字 (%1) が含まれています").arg(codeOf(*refused));
}

QString fileNameTooLongReason() {
    return QStringLiteral("ファイル名が長すぎます");
}

QString shownFileName(const QString& path) {
    QString shown;
    forEachCodePoint(path, [&](char32_t c, qsizetype i, qsizetype length) {
        if (isRefusedInFileName(c) && !isVisibleRefused(c))
            shown += QLatin1Char('<') + codeOf(c) + QLatin1Char('>');
        else
            shown += QStringView(path).mid(i, length);
        return true;
    });
    return shown;
}

} // namespace output
