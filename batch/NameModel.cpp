#include "batch/NameModel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace batch {

namespace {

#include "batch/NameModelData.inc"

// Tokens: the start and end of a word, any kanji, the iteration mark, the long mark, and each
// katakana from ァ to ヶ.
constexpr int startToken = 0;
constexpr int endToken = 1;
constexpr int kanjiToken = 2;
constexpr int iterationToken = 3;
constexpr int longMarkToken = 4;
constexpr int firstKanaToken = 5;
constexpr char16_t firstKana = u'ァ';
constexpr char16_t lastKana = u'ヶ';

// Pseudo-counts that keep what the table never saw possible: a pair of tokens, a kanji among as
// many again as the table holds.
constexpr double unseenPair = 0.1;
constexpr double unseenKanji = 0.5;

// The share of names that are common surnames, each as likely as another; the rest are made of
// the table's kanji and pairs.
constexpr double commonShare = 0.5;

// What a space between the words of a full name costs.
constexpr double spaceBits = -3;
// Latin letters, of which the table knows nothing: each letter about one in 16, a letter with an
// accent four times rarer.
constexpr double latinLetterBits = -4;
constexpr double accentBits = -2;

bool isKanji(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

// The token of a character of a name in kanji and kana (hiragana taken as katakana), or -1.
int tokenOf(char32_t c) {
    if (isKanji(c))
        return kanjiToken;
    if (c >= 0x3041 && c <= 0x3096)
        c += 0x60;
    if (c >= firstKana && c <= lastKana)
        return firstKanaToken + static_cast<int>(c - firstKana);
    if (c == u'々')
        return iterationToken;
    if (c == u'ー')
        return longMarkToken;
    return -1;
}

int tokenOfTable(char16_t c) {
    switch (c) {
    case u'^':
        return startToken;
    case u'$':
        return endToken;
    case u'K':
        return kanjiToken;
    default:
        return tokenOf(c);
    }
}

// The count a bucket of the table stands for: 2^b to 2^(b+1) - 1, taken at its middle.
double bucketCount(size_t bucket) {
    return bucket == 0 ? 1.0 : std::exp2(static_cast<double>(bucket) + 0.5);
}

bool isLatinLetter(char32_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// Greek and Cyrillic letters, and their accents.
bool isGreekOrCyrillic(char32_t c) {
    return (c >= 0x386 && c <= 0x3CE && c != 0x387) || (c >= 0x400 && c <= 0x4FF);
}

// Punctuation inside a Western name: O'Brien, O’Brien, Jean-Luc, St.
bool isLatinJoiner(char32_t c) {
    return c == u'\'' || c == u'’' || c == u'-' || c == u'.';
}

bool isWordBreak(QChar c) {
    return c == u' ' || c == u'\t' || c == u'・';
}

// The bits of a word in Latin letters (or Greek, or Cyrillic), or false when it is not one.
bool latinWord(QStringView word, NameLineScore& score) {
    int letters = 0;
    int accented = 0;
    int other = 0;
    bool afterJoiner = true;
    for (const char32_t c : word.toUcs4()) {
        if (isLatinLetter(c) || isGreekOrCyrillic(c)) {
            ++letters;
            accented += c >= 0x80 && c < 0x250;
            other += c >= 0x250;
            afterJoiner = false;
        } else if (isLatinJoiner(c) && !afterJoiner) {
            afterJoiner = true;
        } else {
            return false;
        }
    }
    // Most letters of a Western name are plain: ÃÓÅÄ is the garble of another encoding.
    // A letter alone is an initial, in ASCII (the J of J. Smith); no letter of Greek and Cyrillic
    // mixes with Latin ones.
    if (letters == 0 || letters > NameModel::longestLatinWord || 2 * accented > letters ||
        (other > 0 && other < letters) || (letters == 1 && accented + other > 0))
        return false;
    score.bits += latinLetterBits * (letters + 1) + accentBits * accented;
    score.tokens += letters + 1;
    return true;
}

} // namespace

const NameModel& NameModel::instance() {
    static const NameModel model;
    return model;
}

NameModel::NameModel() {
    std::array<std::array<double, tokenCount>, tokenCount> counts{};
    std::array<double, tokenCount> after{};
    for (size_t bucket = 0; bucket < std::size(PairsByCount); ++bucket) {
        const std::u16string_view pairs = PairsByCount[bucket];
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            const int first = tokenOfTable(pairs[i]);
            const int second = tokenOfTable(pairs[i + 1]);
            if (first < 0 || second < 0)
                continue;
            counts[first][second] += bucketCount(bucket);
            after[first] += bucketCount(bucket);
        }
    }
    for (int first = 0; first < tokenCount; ++first) {
        for (int second = 0; second < tokenCount; ++second)
            pairBits_[first][second] = static_cast<float>(std::log2(
                (counts[first][second] + unseenPair) / (after[first] + unseenPair * tokenCount)));
    }

    kanjiCountBucket_.fill(-1);
    double total = 0;
    double kinds = 0;
    for (size_t bucket = 0; bucket < std::size(KanjiByCount); ++bucket) {
        for (const char16_t kanji : KanjiByCount[bucket]) {
            kanjiCountBucket_[kanji] = static_cast<int8_t>(bucket);
            total += bucketCount(bucket);
            ++kinds;
        }
    }
    const double all = total + unseenKanji * 2 * kinds;
    for (size_t bucket = 0; bucket < kanjiBitsByCount_.size(); ++bucket)
        kanjiBitsByCount_[bucket] =
            static_cast<float>(std::log2((bucketCount(bucket) + unseenKanji) / all));
    unseenKanjiBits_ = static_cast<float>(std::log2(unseenKanji / all));

    for (size_t start = 0; start < CommonSurnames.size();) {
        const size_t end = CommonSurnames.find(u' ', start);
        common_.insert(CommonSurnames.substr(start, end - start));
        start = end + 1;
    }
    commonBits_ = static_cast<float>(std::log2(commonShare / static_cast<double>(common_.size())));
}

bool NameModel::japaneseWord(QStringView word, NameLineScore& score) const {
    int previous = startToken;
    qsizetype characters = 0;
    double bits = 0;
    std::u16string folded;
    for (const QChar unit : word)
        folded += unit.unicode() >= 0x3041 && unit.unicode() <= 0x3096 ? unit.unicode() + 0x60
                                                                       : unit.unicode();
    for (const char32_t c : word.toUcs4()) {
        const int token = tokenOf(c);
        if (token < 0 || ++characters > longestWord)
            return false;
        bits += pairBits_[previous][token];
        if (token == kanjiToken) {
            const int bucket = c < 0x10000 ? kanjiCountBucket_[c] : -1;
            bits += bucket < 0 ? unseenKanjiBits_ : kanjiBitsByCount_[bucket];
        }
        previous = token;
    }
    // Hardly any name is one kana (the dictionary has ten readings of one among its 32,000
    // names), and those few are common surnames (リ for 李).
    const bool common = common_.count(folded) > 0;
    if (characters == 1 && previous != kanjiToken && !common)
        return false;
    bits += pairBits_[previous][endToken] + std::log2(1 - commonShare);
    if (common)
        bits = std::max<double>(bits, commonBits_);
    score.bits += bits;
    score.tokens += static_cast<int>(characters) + 1;
    return true;
}

NameLineScore NameModel::score(QStringView line) const {
    NameLineScore score;
    const QStringView trimmed = line.trimmed();
    // Half-width katakana stand alone: a line that has them has no other characters beyond
    // ASCII, and none of the half-width punctuation ｡｢｣､.
    // Of the compatibility characters, only those in half and full width are brought to their
    // plain forms: ª, µ and ¹ are no letters of a name.
    bool otherBeyondAscii = false;
    bool compatibility = false;
    for (const QChar c : trimmed) {
        const char16_t unit = c.unicode();
        if (unit >= 0xFF61 && unit <= 0xFF9F)
            score.halfWidth = true;
        else if (unit >= 0x80 && !c.isSpace())
            otherBeyondAscii = true;
        compatibility |= unit >= 0x80 && !(unit >= 0xFF01 && unit <= 0xFF9F) && !c.isSpace() &&
                         c.decompositionTag() != QChar::NoDecomposition &&
                         c.decompositionTag() != QChar::Canonical;
    }
    const bool halfWidthPunctuation = std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) {
        return c.unicode() >= 0xFF61 && c.unicode() <= 0xFF64;
    });
    const QString text = trimmed.toString().normalized(QString::NormalizationForm_KC);

    score.shaped =
        !compatibility && !(score.halfWidth && (otherBeyondAscii || halfWidthPunctuation));
    int japaneseWords = 0;
    int latinWords = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; score.shaped && i <= text.size(); ++i) {
        if (i < text.size() && !isWordBreak(text[i]))
            continue;
        const QStringView word = QStringView(text).sliced(start, i - start);
        start = i + 1;
        if (word.isEmpty())
            continue;
        if (japaneseWords + latinWords > 0)
            score.bits += spaceBits;
        if (japaneseWord(word, score))
            ++japaneseWords;
        else if (latinWord(word, score))
            ++latinWords;
        else
            score.shaped = false;
    }
    score.shaped = score.shaped && japaneseWords + latinWords > 0 &&
                   (latinWords > 0 ? japaneseWords + latinWords <= 4 : japaneseWords <= 3);
    if (!score.shaped) {
        const auto characters = static_cast<int>(text.toUcs4().size());
        score.tokens = characters + 1;
        score.bits = unshapedBits * score.tokens;
    }
    return score;
}

bool NameModel::looksLikeName(QStringView line) const {
    const NameLineScore lineScore = score(line);
    return lineScore.shaped && lineScore.bitsPerToken() >= oddBitsPerToken;
}

} // namespace batch
