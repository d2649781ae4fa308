#include "output/OutputNames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace output;

namespace {

QString withCharacter(const char16_t* before, char16_t c, const char16_t* after) {
    return QString::fromUtf16(before) + QChar(c) + QString::fromUtf16(after);
}

} // namespace

TEST(OutputNames, OutputFolderIsTheDesktopFolderAndItsSubfolder) {
    EXPECT_EQ(outputFolderName(), QStringLiteral("印鑑画像"));
    EXPECT_EQ(outputFolderIn(QStringLiteral("/home/a/Desktop")),
              QStringLiteral("/home/a/Desktop/印鑑画像"));
}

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
        EXPECT_EQ(signFileName(c.name, c.formatText), c.fileName);
    }
}

TEST(OutputNames, FullPathJoinsFolderAndFileNameWithSlash) {
    EXPECT_EQ(
        signFilePath(QStringLiteral("/d/印鑑画像"), QStringLiteral("山田"), QStringLiteral("PNG")),
        QStringLiteral("/d/印鑑画像/印鑑_山田.png"));
}

TEST(OutputNames, ReportedPathKeepsTheFormatTextAsShown) {
    EXPECT_EQ(reportedSignFilePath(QStringLiteral("/d/印鑑画像"), QStringLiteral("山田"),
                                   QStringLiteral("JPG")),
              QStringLiteral("/d/印鑑画像/印鑑_山田.JPG"));
    EXPECT_EQ(reportedSignFilePath(QStringLiteral("/d/印鑑画像"), QString(), QStringLiteral("JPG")),
              QStringLiteral("/d/印鑑画像/印鑑_.JPG"));
}

TEST(OutputNames, RefusesEachCharacterThatCannotStandInAFileName) {
    std::vector<char16_t> refused = {u'\\', u'/', u':', u'*', u'?', u'"', u'<', u'>', u'|'};
    for (char16_t c = 0; c < 32; ++c)
        refused.push_back(c);
    for (char16_t c : refused) {
        SCOPED_TRACE(static_cast<int>(c));
        const std::optional<QChar> found = firstRefusedCharacter(withCharacter(u"山", c, u"田"));
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->unicode(), c);
    }
}

TEST(OutputNames, AcceptsOtherCharacters) {
    const std::vector<char16_t> accepted = {
        u' ', u'.', u'_', u'-', u'\'', u'~', u'!',  u'#',  u'%',  u'&',  u'(',  u'[',  u'{',  u'=',
        u'+', u';', u',', u'@', 0x7f,  0x85, u'　', u'／', u'：', u'＊', u'？', u'｜', u'＼', u'¥'};
    for (char16_t c : accepted) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_FALSE(firstRefusedCharacter(withCharacter(u"山", c, u"田")).has_value());
    }
    EXPECT_FALSE(firstRefusedCharacter(QString()).has_value());
}

TEST(OutputNames, FindsTheFirstRefusedCharacter) {
    EXPECT_EQ(firstRefusedCharacter(QStringLiteral("a?b/c")), QChar(u'?'));
}
