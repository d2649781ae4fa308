/*
 * Pins down the output naming helpers: a fixed folder name and its place under a given desktop
 * path, a seal file name built from a fixed prefix, the user's name and a lower-cased extension,
 * and the full path joined with a slash. Most of the tests check the character filter.
 * firstRefusedCharacter picks out refused UTF-16 units and code points, refusedFileNameReason and
 * refusedSealTextReason give Japanese messages that name a character visibly or by its U+ code,
 * and shownFileName marks invisible characters in a displayed path. withCharacter builds test
 * names with a single code unit placed between two ideographs.
 */
#include "output/OutputNames.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace output;

namespace {

// c is a single UTF-16 unit, so a lone surrogate can be inserted on purpose; fromUtf16 reads up to
// the terminating zero.
QString withCharacter(const char16_t* before, char16_t c, const char16_t* after) {
    return QString::fromUtf16(before) + QChar(c) + QString::fromUtf16(after);
}

} // namespace

TEST(OutputNames, OutputFolderIsTheDesktopFolderAndItsSubfolder) {
    EXPECT_EQ(outputFolderName(), QStringLiteral("印鑑画像"));
    // Appends the folder name after a single slash.
    EXPECT_EQ(outputFolderIn(QStringLiteral("/home/a/Desktop")),
              QStringLiteral("/home/a/Desktop/印鑑画像"));
}

// The name is kept exactly as given, with its spaces, ideographic spaces and mixed case; an empty
// name leaves only the prefix before the dot. Only ASCII A to Z in the extension are lowered:
// "ÄBZ@[" becomes "Äbz@[", and the fullwidth letters stay as they are.
TEST(OutputNames, FileNameIsPrefixNameAndLowerCaseExtension) {
    struct NameCase {
        QString name;
        QString formatText;
        QString fileName;
    };
    const std::vector<NameCase> cases = {
        {QStringLiteral("山田"), QStringLiteral("PNG"), QStringLiteral("印鑑_山田.png")},
        {QStringLiteral("山田"), QStringLiteral("JPG"), QStringLiteral("印鑑_山田.jpg")},
        {QStringLiteral("山田"), QStringLiteral("BMP"), QStringLiteral("印鑑_山田.bmp")},
        {QStringLiteral("山田 "), QStringLiteral("JPG"), QStringLiteral("印鑑_山田 .jpg")},
        {QStringLiteral(" 山田　"), QStringLiteral("JPG"), QStringLiteral("印鑑_ 山田　.jpg")},
        {QString(), QStringLiteral("JPG"), QStringLiteral("印鑑_.jpg")},
        {QStringLiteral("AbC"), QStringLiteral("PNG"), QStringLiteral("印鑑_AbC.png")},
        {QStringLiteral("髙橋"), QStringLiteral("Png"), QStringLiteral("印鑑_髙橋.png")},
        {QStringLiteral("𠮷田"), QStringLiteral("BMP"), QStringLiteral("印鑑_𠮷田.bmp")},
        {QStringLiteral("山田"), QStringLiteral("ÄBZ@["), QStringLiteral("印鑑_山田.Äbz@[")},
        {QStringLiteral("山田"), QStringLiteral("ＰＮＧ"), QStringLiteral("印鑑_山田.ＰＮＧ")},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " / " + c.formatText.toStdString());
        // Both arguments go in the trace so a failing case can be identified.
        EXPECT_EQ(sealFileName(c.name, c.formatText), c.fileName);
    }
}

TEST(OutputNames, FullPathJoinsFolderAndFileNameWithSlash) {
    EXPECT_EQ(
        sealFilePath(QStringLiteral("/d/印鑑画像"), QStringLiteral("山田"), QStringLiteral("PNG")),
        QStringLiteral("/d/印鑑画像/印鑑_山田.png"));
}

// The refused set is the nine ASCII punctuation characters listed first, every C0 control, DEL and
// the C1 controls, a list of invisible and reordering characters, and each half of a surrogate
// pair standing alone. For each one, firstRefusedCharacter must return that unit's own value, for
// example 0xD842 for a lone high surrogate.
TEST(OutputNames, RefusesEachCharacterThatCannotStandInAFileName) {
    std::vector<char16_t> refused = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};
    for (char16_t c = 0; c < 32; ++c)
        refused.push_back(c);
    // DEL and the C1 controls
    for (char16_t c = 0x7F; c <= 0x9F; ++c)
        refused.push_back(c);
    // invisible characters and those that reorder text: the line and paragraph separators, the
    // format characters and the other default-ignorable ones (the soft hyphen, the Arabic letter
    // mark, the zero-width space and non-joiner, the word joiner, the invisible times, the
    // Hangul filler, the interlinear annotation anchor, the byte-order mark)
    for (char16_t c : {0x2028, 0x2029, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D,
                       0x202E, 0x2066, 0x2067, 0x2068, 0x2069, 0xFEFF, 0x00AD, 0x061C,
                       0x180E, 0x200B, 0x200C, 0x2060, 0x2062, 0x3164, 0xFFF9, 0x034F})
        refused.push_back(c);
    // a surrogate that is not part of a pair
    refused.push_back(0xD842);
    // A high and a low surrogate, each inserted alone between two ideographs, so neither has a
    // partner.
    refused.push_back(0xDFB7);
    for (char16_t c : refused) {
        SCOPED_TRACE(static_cast<int>(c));
        // The optional holds the refused code point, widened to char32_t.
        const std::optional<char32_t> found = firstRefusedCharacter(withCharacter(u"山", c, u"田"));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, char32_t(c));
    }
    // beyond the Basic Multilingual Plane: a language tag, a shorthand format control, a musical
    // formatting character
    for (const QString& name : {QStringLiteral("山\U000E0001田"), QStringLiteral("山\U0001BCA0田"),
                                QStringLiteral("山\U0001D173田")}) {
        // Each of these characters is stored as a surrogate pair, so the filter must combine pairs
        // into code points before testing them; only the presence of a result is checked.
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(firstRefusedCharacter(name).has_value());
    }
}

TEST(OutputNames, AnInvisibleCharacterIsNamedByItsCode) {
    // Invisible characters are named in the reason by U+ and four uppercase hex digits, and
    // shownFileName replaces them in a displayed path with <U+XXXX>.
    EXPECT_EQ(refusedFileNameReason(QStringLiteral("印鑑_山\u200B田.png")),
              QStringLiteral("ファイル名に使えない制御文字 (U+200B) が含まれています"));
    EXPECT_EQ(shownFileName(QStringLiteral("/d/印鑑_山\u061C田.png")),
              QStringLiteral("/d/印鑑_山<U+061C>田.png"));
}

TEST(OutputNames, ReasonNamesTheRefusedCharacterVisiblyOrByItsCode) {
    // A visible character is quoted in the reason, a control character is named by its code, a
    // name of ".." counts as having no name, and an acceptable name gives an empty QString.
    EXPECT_EQ(refusedFileNameReason(QStringLiteral("印鑑_山/田.png")),
              QStringLiteral("ファイル名に使えない文字「/」が含まれています"));
    EXPECT_EQ(refusedFileNameReason(QStringLiteral("印鑑_山\u202E田.png")),
              QStringLiteral("ファイル名に使えない制御文字 (U+202E) が含まれています"));
    EXPECT_EQ(shownFileName(QStringLiteral("/d/印鑑_山\u202E田.png")),
              QStringLiteral("/d/印鑑_山<U+202E>田.png"));
    EXPECT_EQ(refusedFileNameReason(QStringLiteral("..")),
              QStringLiteral("ファイル名がありません"));
    EXPECT_EQ(refusedFileNameReason(QStringLiteral("印鑑_山田.png")), QString());
}

// A seal's texts take what file names refuse only for being file names: / : * ? and any length.
TEST(OutputNames, ASealsTextRefusesControlAndInvisibleCharactersAlone) {
    // Each pair holds a text and its expected reason; an empty reason means the text is accepted.
    // Slash, colon and the ideographic space pass in seal texts, and so does the last text, 90
    // ideographs or 270 UTF-8 bytes, well above the 255-byte file-name limit.
    const std::pair<const char16_t*, const char*> texts[] = {
        {u"受\t付", "使えない制御文字 (U+0009) が含まれています"},
        {u"受\n付", "使えない制御文字 (U+000A) が含まれています"},
        {u"代表\u202E者印", "使えない制御文字 (U+202E) が含まれています"},
        {u"代表\u200B者印", "使えない制御文字 (U+200B) が含まれています"},
        {u"\u0085", "使えない制御文字 (U+0085) が含まれています"},
        {u"経理/総務", ""},
        {u"本社: 経理部", ""},
        {u"受　付", ""},
        {u"代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締"
         u"役"
         u"代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締役代表取締"
         u"役",
         ""},
    };
    for (const auto& [text, reason] : texts) {
        SCOPED_TRACE(reason);
        // The reason is built from UTF-8 because the expected strings are narrow literals.
        EXPECT_EQ(refusedSealTextReason(QString::fromUtf16(text)), QString::fromUtf8(reason));
    }
}

TEST(OutputNames, RefusesANameLongerThanTheFileSystemTakes) {
    // 255 bytes of UTF-8 are taken, 256 are not.
    const QString prefix = QStringLiteral("印鑑_"); // 7 bytes
    // 7 bytes of prefix + 244 one-byte letters + 4 bytes of extension = 255; one more letter makes
    // 256.
    const QString fits = prefix + QString(244, QLatin1Char('a')) + QStringLiteral(".png");
    ASSERT_EQ(fits.toUtf8().size(), 255);
    EXPECT_EQ(refusedFileNameReason(fits), QString());
    EXPECT_EQ(refusedFileNameReason(fits + QLatin1Char('x')),
              QStringLiteral("ファイル名が長すぎます"));
}

TEST(OutputNames, AcceptsOtherCharacters) {
    // Ordinary ASCII punctuation, the no-break space, an accented letter, the yen sign and the
    // fullwidth lookalikes of refused ASCII characters all pass, as do the zero-width joiner, the
    // variation selectors and the Mongolian free variation selector.
    const std::vector<char16_t> accepted = {
        u' ', u'.', u'_', u'-', u'\'', u'~', u'!', u'#', u'%', u'&', u'(', u'[', u'{', u'=', u'+',
        u';', u',', u'@', 0xA0, 0xE9, u'　', u'／', u'：', u'＊', u'？', u'｜', u'＼', u'¥',
        // the zero-width joiner and the variation selectors stay inside clusters
        0x200D, 0xFE00, 0xFE0F, 0x180B};
    for (char16_t c : accepted) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(firstRefusedCharacter(withCharacter(u"山", c, u"田")).has_value());
    }
    // an ideographic variation sequence: 葛 + U+E0102, a surrogate pair
    EXPECT_FALSE(firstRefusedCharacter(QStringLiteral("葛\U000E0102城")).has_value());
    EXPECT_FALSE(firstRefusedCharacter(QStringLiteral("𠮷田")).has_value());
    // An empty string has nothing refused.
    EXPECT_FALSE(firstRefusedCharacter(QString()).has_value());
}

TEST(OutputNames, FindsTheFirstRefusedCharacter) {
    // '?' at index 1 comes before '/' at index 3: the result follows string order, not the order
    // of the refused list.
    EXPECT_EQ(firstRefusedCharacter(QStringLiteral("a?b/c")), char32_t(u'?'));
}
