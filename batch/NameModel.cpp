#include "batch/NameModel.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace batch {

namespace {

#include "batch/NameModelData.inc"

// Tokens: the start and end of a word, the first kanji of a run of kanji, the iteration mark,
// the long mark, each katakana from ァ to ヶ, and the second kanji of a run and any later one.
constexpr int startToken = 0;
constexpr int endToken = 1;
constexpr int kanjiToken = 2;
constexpr int iterationToken = 3;
constexpr int longMarkToken = 4;
constexpr int firstKanaToken = 5;
constexpr char16_t firstKana = u'ァ';
constexpr char16_t lastKana = u'ヶ';
constexpr int secondKanjiToken = firstKanaToken + (lastKana - firstKana + 1);
constexpr int laterKanjiToken = secondKanjiToken + 1;

// A pair of tokens the table never saw counts as this much of one.
constexpr double unseenPair = 0.1;

// The kanji that no table holds: those of Unicode's basic plane (the unified ideographs, their
// first extension and the compatibility ones), as many as those the tables hold left out.
constexpr double kanjiOfThePlane =
    (0x9FFF - 0x4E00 + 1) + (0x4DBF - 0x3400 + 1) + (0xFAFF - 0xF900 + 1);

// A name of one kana: the dictionary has ten of them among its 64,000 names and readings (リ for
// 李, ノ for 野), each about one name in 2^18.
constexpr double oneKanaBits = -18;

// The share of names that are common surnames, the commoner the likelier; the rest are made of
// the table's kanji and pairs.
constexpr double commonShare = 0.5;

// What a space between the words of a full name costs.
constexpr double spaceBits = -3;
// Latin letters, of which the table knows nothing: each letter about one in 16, a letter with an
// accent four times rarer.
constexpr double latinLetterBits = -4;
constexpr double accentBits = -2;
// Letters beyond Latin-1 (Ł, Ž), and Greek and Cyrillic ones, are rarer still in lists made here.
constexpr double extendedLetterBits = -2;
constexpr double greekOrCyrillicBits = -3;
constexpr double oddCaseBits = -6;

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
    case u'L':
        return secondKanjiToken;
    case u'M':
        return laterKanjiToken;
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

// The bits of a word in Latin letters (or Greek, or Cyrillic); the number of its letters, or 0
// when it is not one.
int latinWord(QStringView word, NameLineScore& score) {
    int letters = 0;
    int accented = 0;
    int extended = 0;
    int other = 0;
    // Changes of case that names seldom have: a capital after a small letter (McDonald), small
    // letters after two capitals.
    int oddCase = 0;
    bool afterJoiner = true;
    QChar::Category before[2] = {QChar::Other_NotAssigned, QChar::Other_NotAssigned};
    for (const char32_t c : word.toUcs4()) {
        if (isLatinLetter(c) || isGreekOrCyrillic(c)) {
            ++letters;
            accented += c >= 0x80 && c < 0x250;
            extended += c >= 0x100 && c < 0x250;
            other += c >= 0x250;
            afterJoiner = false;
            const QChar::Category category = QChar::category(c);
            oddCase +=
                (category == QChar::Letter_Uppercase && before[1] == QChar::Letter_Lowercase) ||
                (category == QChar::Letter_Lowercase && before[0] == QChar::Letter_Uppercase &&
                 before[1] == QChar::Letter_Uppercase);
            before[0] = before[1];
            before[1] = category;
        } else if (isLatinJoiner(c) && !afterJoiner) {
            afterJoiner = true;
        } else {
            return 0;
        }
    }
    // Most letters of a Western name are plain: ÃÓÅÄ is the garble of another encoding.
    // A letter alone is an initial, in ASCII (the J of J. Smith), and a name of two letters is
    // plain too (Li, Wu); no letter of Greek and Cyrillic mixes with Latin ones.
    if (letters == 0 || letters > NameModel::longestLatinWord || 2 * accented > letters ||
        (other > 0 && other < letters) || (letters <= 2 && accented + other > 0))
        return 0;
    score.bits += latinLetterBits * (letters + 1) + accentBits * accented +
                  extendedLetterBits * extended + greekOrCyrillicBits * other +
                  oddCaseBits * oddCase;
    score.tokens += letters + 1;
    return letters;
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

    // A kanji is as likely first in a run of kanji (or later in one) as the share of the names'
    // kanji there it makes up. Those that no name holds there share what those held once share
    // (Good and Turing), as common as names show them in the other place or, when no name holds
    // them, as the rest of the dictionary's words do; those that no word holds either share a few
    // in a hundred of that.
    const auto fill = [](std::array<int8_t, 0x10000>& bucketOf, const auto& table) {
        bucketOf.fill(-1);
        double total = 0;
        double once = 0;
        for (size_t bucket = 0; bucket < std::size(table); ++bucket) {
            for (const char16_t kanji : table[bucket]) {
                bucketOf[kanji] = static_cast<int8_t>(bucket);
                total += bucketCount(bucket);
                once += bucket == 0;
            }
        }
        return std::pair{total, once};
    };
    const auto [vocabularyTotal, vocabularyOnce] = fill(vocabularyBucket_, VocabularyKanjiByCount);
    double kinds = 0;
    for (const std::u16string_view kanji : VocabularyKanjiByCount)
        kinds += static_cast<double>(kanji.size());
    const double unseenKinds = std::max(1.0, kanjiOfThePlane - kinds);
    const std::array<std::pair<double, double>, 2> kanjiCounts{
        fill(firstBucket_, FirstKanjiByCount), fill(laterBucket_, LaterKanjiByCount)};
    for (const bool later : {false, true}) {
        const auto [total, once] = kanjiCounts[later];
        const double elsewhereTotal = kanjiCounts[!later].first;
        const double unseenShare = once / total;
        KanjiBits& bits = kanjiBits_[later];
        for (size_t bucket = 0; bucket < buckets; ++bucket) {
            bits.seen[bucket] =
                static_cast<float>(std::log2((1 - unseenShare) * bucketCount(bucket) / total));
            bits.seenElsewhere[bucket] =
                static_cast<float>(std::log2(unseenShare * bucketCount(bucket) / elsewhereTotal));
            bits.inVocabulary[bucket] = static_cast<float>(std::log2(
                unseenShare * (1 - ShareInNoWord) * bucketCount(bucket) / vocabularyTotal));
        }
        bits.unseen = static_cast<float>(std::log2(unseenShare * ShareInNoWord / unseenKinds));
    }

    // Each common surname is half as likely as those one step of cost before it.
    double weights = 0;
    for (size_t step = 0; step < std::size(CommonSurnamesByCost); ++step) {
        const std::u16string_view words = CommonSurnamesByCost[step];
        for (size_t start = 0; start < words.size();) {
            const size_t end = words.find(u' ', start);
            commonBits_.emplace(words.substr(start, end - start), -static_cast<float>(step));
            weights += std::exp2(-static_cast<double>(step));
            start = end + 1;
        }
    }
    for (auto& [word, bits] : commonBits_)
        bits += static_cast<float>(std::log2(commonShare / weights));
}

float NameModel::kanjiBits(char32_t kanji, bool later) const {
    const KanjiBits& bits = kanjiBits_[later];
    if (kanji >= 0x10000)
        return bits.unseen;
    const int seen = (later ? laterBucket_ : firstBucket_)[kanji];
    if (seen >= 0)
        return bits.seen[seen];
    const int seenElsewhere = (later ? firstBucket_ : laterBucket_)[kanji];
    if (seenElsewhere >= 0)
        return bits.seenElsewhere[seenElsewhere];
    const int inVocabulary = vocabularyBucket_[kanji];
    return inVocabulary >= 0 ? bits.inVocabulary[inVocabulary] : bits.unseen;
}

bool NameModel::japaneseWord(QStringView word, NameLineScore& score) const {
    int previous = startToken;
    qsizetype characters = 0;
    double bits = 0;
    std::u16string folded;
    for (const QChar unit : word)
        folded += unit.unicode() >= 0x3041 && unit.unicode() <= 0x3096 ? unit.unicode() + 0x60
                                                                       : unit.unicode();
    // The kanji and iteration marks in a row before the character at hand.
    int run = 0;
    for (const char32_t c : word.toUcs4()) {
        int token = tokenOf(c);
        if (token < 0 || ++characters > longestWord)
            return false;
        if (token == kanjiToken) {
            bits += kanjiBits(c, run > 0);
            token = run == 0 ? kanjiToken : run == 1 ? secondKanjiToken : laterKanjiToken;
        }
        run = token == kanjiToken || token == secondKanjiToken || token == laterKanjiToken ||
                      token == iterationToken
                  ? run + 1
                  : 0;
        bits += pairBits_[previous][token];
        previous = token;
    }
    const auto common = commonBits_.find(folded);
    if (characters == 1 && previous != kanjiToken) {
        // A long mark or an iteration mark alone is no name; hardly any name is one kana.
        if (previous < firstKanaToken || previous >= secondKanjiToken)
            return false;
        bits = oneKanaBits;
    } else {
        bits += pairBits_[previous][endToken] + std::log2(1 - commonShare);
    }
    if (common != commonBits_.end())
        bits = std::max<double>(bits, common->second);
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
    // A middle dot stands between two words, never at the end of a line or beside a blank.
    bool strayDot = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        strayDot |= text[i] == u'・' && (i == 0 || i + 1 == text.size() ||
                                         isWordBreak(text[i - 1]) || isWordBreak(text[i + 1]));
    }

    score.shaped = !compatibility && !strayDot &&
                   !(score.halfWidth && (otherBeyondAscii || halfWidthPunctuation));
    int japaneseWords = 0;
    int latinWords = 0;
    // Whether every word is in Latin letters and one letter long: initials alone name no one.
    bool initialsOnly = true;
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
        if (japaneseWord(word, score)) {
            ++japaneseWords;
            initialsOnly = false;
        } else if (const int letters = latinWord(word, score)) {
            ++latinWords;
            initialsOnly = initialsOnly && letters == 1;
        } else {
            score.shaped = false;
        }
    }
    score.shaped = score.shaped && !initialsOnly && japaneseWords + latinWords > 0 &&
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
