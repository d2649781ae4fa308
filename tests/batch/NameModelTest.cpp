// What the name model makes of single lines: which look like names, and which of two is the
// likelier name.

#include "batch/NameModel.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using batch::NameModel;

struct LineCase {
    const char* line;
    bool name;
};

TEST(NameModel, TellsNamesFromWhatNoNameIs) {
    const NameModel& model = NameModel::instance();
    for (const LineCase& c : {
             LineCase{"リ", true},       // 李 read in one kana
             LineCase{"ﾘ", true},        // the same in half-width
             LineCase{"林", true},       // a surname of one kanji
             LineCase{"湯淺", true},     // a variant kanji
             LineCase{"ﾔﾏﾀﾞ･ﾀﾛｳ", true}, // a middle dot between two words
             LineCase{"McDonald", true}, //
             LineCase{"J. Smith", true}, // an initial before a name
             LineCase{"Άννα", true},     //
             LineCase{"J.", false},      // an initial alone
             LineCase{"Ｒ", false},      // the same in full width
             LineCase{"ﾌﾚ･", false},     // a middle dot at the end
             LineCase{"･ｱ", false},      // and at the start
             LineCase{"rþ", false},      // two letters, one of them accented
             LineCase{"ΡΩ", false},      //
             LineCase{"ー", false},      // a long mark alone
         }) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(model.looksLikeName(QString::fromUtf8(c.line)), c.name);
    }
}

// The first of each pair is the likelier name.
TEST(NameModel, RanksCommonNamesAboveRareOnesAndGarble) {
    const NameModel& model = NameModel::instance();
    for (const auto& [likelier, rarer] : {
             std::pair{"林", "溢"},       // a surname of one kanji, a kanji no name holds alone
             std::pair{"森", "子"},       // 子 ends names, it hardly starts one
             std::pair{"石田", "郎淦"},   // two kanji at random
             std::pair{"埋", "鉮"},       // a kanji of ordinary words, one of none
             std::pair{"鈴木", "ﾀﾅﾄ"},    // a common surname, three half-width kana
             std::pair{"Smith", "SMith"}, // small letters after two capitals
         }) {
        SCOPED_TRACE(std::string(likelier) + " " + rarer);
        EXPECT_GT(model.score(QString::fromUtf8(likelier)).bits,
                  model.score(QString::fromUtf8(rarer)).bits + 2);
    }
}

} // namespace
