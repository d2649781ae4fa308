#include "batch/NameList.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace batch;

namespace {

struct Expected {
    std::vector<std::pair<qsizetype, QString>> names = {};
    std::vector<qsizetype> blankLines = {};
    std::vector<std::pair<qsizetype, QString>> refused = {};
};

struct SplitCase {
    const char* label;
    QString text;
    Expected expected;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.label;
}

class SplitNameList : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitNameList, SortsEachLineIntoNamesBlanksAndRefused) {
    const NameList list = splitNameList(GetParam().text);
    const Expected& expected = GetParam().expected;
    std::vector<std::pair<qsizetype, QString>> names;
    for (const NameLine& line : list.names)
        names.emplace_back(line.line, line.name);
    EXPECT_EQ(names, expected.names);
    EXPECT_EQ(list.blankLines, expected.blankLines);
    std::vector<std::pair<qsizetype, QString>> refused;
    for (const RefusedLine& line : list.refused) {
        refused.emplace_back(line.line, line.name);
        EXPECT_FALSE(line.reason.isEmpty());
    }
    EXPECT_EQ(refused, expected.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SplitNameList,
    testing::Values(SplitCase{"three names",
                              QStringLiteral("山田\r\n佐藤\r\n鈴木\r\n"),
                              {{{1, u"山田"_qs}, {2, u"佐藤"_qs}, {3, u"鈴木"_qs}}}},
                    SplitCase{"no break at the end",
                              QStringLiteral("山田\r\n佐藤"),
                              {{{1, u"山田"_qs}, {2, u"佐藤"_qs}}}},
                    SplitCase{
                        "lone CR, lone LF and CR LF",
                        QStringLiteral("山田\r佐藤\n鈴木\r\n高橋"),
                        {{{1, u"山田"_qs}, {2, u"佐藤"_qs}, {3, u"鈴木"_qs}, {4, u"高橋"_qs}}}},
                    SplitCase{"empty text", QString(), {}},
                    SplitCase{"blank lines at the start, in the middle and at the end",
                              QStringLiteral("\r\n 　\r\n山田\r\n\t\r\n\r\n佐藤\r\n\r\n\r\n"),
                              {{{3, u"山田"_qs}, {6, u"佐藤"_qs}}, {1, 2, 4, 5, 7, 8}}},
                    SplitCase{"zero-width spaces are blank",
                              QStringLiteral("\u200B\u3000\r\n山田"),
                              {{{2, u"山田"_qs}}, {1}}},
                    SplitCase{"names keep their blanks",
                              QStringLiteral(" 山田 \r\n山 田"),
                              {{{1, u" 山田 "_qs}, {2, u"山 田"_qs}}}},
                    SplitCase{"duplicates stay",
                              QStringLiteral("山田\r\n山田"),
                              {{{1, u"山田"_qs}, {2, u"山田"_qs}}}},
                    SplitCase{"a refused name in the middle",
                              QStringLiteral("山田\r\n山/田\r\n佐藤\r\n"),
                              {{{1, u"山田"_qs}, {3, u"佐藤"_qs}}, {}, {{2, u"山/田"_qs}}}},
                    SplitCase{"invisible characters that reorder text are refused",
                              QStringLiteral("山\u202E田\r\n佐藤"),
                              {{{2, u"佐藤"_qs}}, {}, {{1, u"山\u202E田"_qs}}}},
                    SplitCase{"a decomposed name is brought to its composed form",
                              QStringLiteral("か\u3099\u3099\r\nか\u3099た"),
                              {{{1, u"が\u3099"_qs}, {2, u"がた"_qs}}}}));

TEST(LoadNameList, ReadsAFileIntoNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    testfiles::writeBytes(path, QStringLiteral("山田\r\n\r\n佐藤\r\n").toUtf8());
    const NameList list = loadNameList(path);
    ASSERT_EQ(list.names.size(), 2u);
    EXPECT_EQ(list.names[1].name, QStringLiteral("佐藤"));
    EXPECT_EQ(list.names[1].line, 3);
    EXPECT_EQ(list.blankLines, std::vector<qsizetype>{2});
}

TEST(LoadNameList, AnEmptyFileIsAListWithoutNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    testfiles::writeBytes(path, QByteArray());
    const NameList list = loadNameList(path);
    EXPECT_TRUE(list.names.empty());
    EXPECT_TRUE(list.blankLines.empty());
}

TEST(LoadNameList, APictureOrAnArchiveIsNotAList) {
    const std::vector<std::pair<const char*, QByteArray>> files = {
        {"jpeg.txt", QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000")},
        {"gif.txt", QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13)},
        {"zip.txt", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10)},
    };
    QTemporaryDir dir;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromUtf8(name));
        testfiles::writeBytes(path, bytes);
        try {
            loadNameList(path);
            ADD_FAILURE() << "read as a list";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
