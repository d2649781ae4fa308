#pragma once

// What a line of a Japanese name list looks like: a surname or a full name in kanji and kana,
// in katakana or hiragana, in half-width katakana as banks and payroll systems write them, or in
// Latin letters. Learnt from the person names of a dictionary (NameModelData.inc): which kanji
// names hold and how often, and which kana follow which.
//
// Two uses share it: the loader tells the right reading of a short list's bytes from the garble of
// another encoding, and a list whose lines are mostly no names is caught before it is written.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace batch {

// What the model makes of one line.
struct NameLineScore {
    // Whether the line is shaped like a name: one to three words (four in Latin letters) of the
    // characters names are written in, none longer than a name is.
    bool shaped = false;
    // The log2 of how likely the line is as a name; a line that is not shaped like a name takes
    // NameModel::unshapedBits for each of its characters.
    double bits = 0;
    // The tokens scored: characters and the end of each word.
    int tokens = 0;
    // Whether the line is written in half-width katakana.
    bool halfWidth = false;

    double bitsPerToken() const { return tokens > 0 ? bits / tokens : 0; }
};

class NameModel {
public:
    // What a character that no name is written in costs.
    static constexpr double unshapedBits = -16;
    // The most characters in a word of a name: the longest surnames and given names of the
    // dictionary have 11.
    static constexpr qsizetype longestWord = 12;
    static constexpr qsizetype longestLatinWord = 24;

    // The model of the table, made on first use.
    static const NameModel& instance();

    // How `line` scores as a name, blanks around it left out.
    NameLineScore score(QStringView line) const;

    // Whether `line` looks like a name at all: shaped like one and, written in kanji and kana,
    // not less likely for each token than oddBitsPerToken. Blank lines look like nothing and are
    // not asked about.
    bool looksLikeName(QStringView line) const;

    // Below this many bits for each token a line in kanji and kana looks like no name: fewer than
    // 1 in 10,000 held-out names of the dictionary score so low.
    static constexpr double oddBitsPerToken = -13;

private:
    NameModel();

    // The bits of one word of a name in kanji and kana, its characters already brought to NFKC;
    // false when it holds a character that names are not written in.
    bool japaneseWord(QStringView word, NameLineScore& score) const;

    static constexpr int tokenCount = 5 + (0x30F6 - 0x30A1 + 1);
    std::array<std::array<float, tokenCount>, tokenCount> pairBits_{};
    std::array<float, 16> kanjiBitsByCount_{};
    float unseenKanjiBits_ = 0;
    std::array<int8_t, 0x10000> kanjiCountBucket_{};
    // Common surnames as written and as read, hiragana as katakana.
    std::unordered_set<std::u16string_view> common_;
    float commonBits_ = 0;
};

} // namespace batch
