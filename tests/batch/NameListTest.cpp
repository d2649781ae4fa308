/*
 * Checks how a NameList sorts decoded text into name lines, blank lines and refused lines, each
 * with its line number counted from 1, and that loadNameList builds the same list from a file.
 * readAll walks a list with its Reader, groups every line by kind, and checks that the list's
 * counts, its kept refused lines and a names-only reading all match that walk. Tests then compare
 * the result with expected lines, compare lists read from files with lists built from text, and
 * check the errors for files that are not text.
 */
#include "batch/NameList.h"
#include "tests/support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace batch;

namespace {

// Defaults to empty, so a case lists only the kinds it has. Names and refused lines are pairs of
// line number and text.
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

// Prints the label alone, so failure output names the case without dumping its text.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.label;
}

// What reading a list gives, line by line; its counts and kept refused lines agree with it.
Expected readAll(const NameList& list) {
    Expected read;
    // readAll calls read() twice and expects the second pass to give the same names, so a list
    // must be readable more than once.
    NameList::Reader reader = list.read();
    ListLine line;
    // next fills line and returns false once lines run out; the kind decides which group the line
    // joins.
    while (reader.next(line)) {
        switch (line.kind) {
        case ListLine::Name:
            read.names.emplace_back(line.line, line.name);
            break;
        case ListLine::Blank:
            read.blankLines.push_back(line.line);
            break;
        case ListLine::Refused:
            read.refused.emplace_back(line.line, line.name);
            // Every refused line must carry a reason.
            EXPECT_FALSE(line.reason.isEmpty());
            break;
        }
    }
    EXPECT_EQ(list.nameCount(), static_cast<qsizetype>(read.names.size()));
    EXPECT_EQ(list.blankCount(), static_cast<qsizetype>(read.blankLines.size()));
    EXPECT_EQ(list.refusedCount(), static_cast<qsizetype>(read.refused.size()));
    // refused() keeps at most maxRefusedKept lines while refusedCount counts them all, so readAll
    // suits lists with no more refused lines than that; the cap is tested separately below.
    std::vector<std::pair<qsizetype, QString>> kept;
    for (const RefusedLine& refused : list.refused())
        kept.emplace_back(refused.line, refused.name);
    EXPECT_EQ(kept, read.refused);
    // The names alone, as the batch reads them.
    std::vector<std::pair<qsizetype, QString>> names;
    NameList::Reader nameReader = list.read();
    NameLine name;
    // nextName passes over blank and refused lines and must give exactly the names of the full
    // walk, with the same line numbers.
    while (nameReader.nextName(name))
        names.emplace_back(name.line, name.name);
    EXPECT_EQ(names, read.names);
    return read;
}

class SplitNameList : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitNameList, SortsEachLineIntoNamesBlanksAndRefused) {
    const Expected read = readAll(NameList(GetParam().text));
    const Expected& expected = GetParam().expected;
    EXPECT_EQ(read.names, expected.names);
    EXPECT_EQ(read.blankLines, expected.blankLines);
    EXPECT_EQ(read.refused, expected.refused);
}

// Lone CR, lone LF and CR LF each end one line. Lines of only spaces, tabs, ideographic or
// zero-width spaces are blank. Names keep their inner and outer blanks, and duplicates stay. A
// line with a slash or U+202E is refused but keeps its line number. A combining voiced mark merges
// with its base, so か with two marks gives が with one mark left over.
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

// A 3000-character name is refused, keeping at most keptUnits of its start, while 6000 characters
// of spaces still count as one blank line. shownName cuts the kept start to 40 characters plus an
// ellipsis for reports.
TEST(NameListLines, AVeryLongLineIsRefusedAsTooLongOrBlank) {
    const QString longName = QStringLiteral("山").repeated(3000);
    const QString longBlank = QStringLiteral(" \u3000").repeated(3000);
    const NameList list(longName + QStringLiteral("\n") + longBlank + QStringLiteral("\n山田"));
    const Expected read = readAll(list);
    EXPECT_EQ(read.names, (std::vector<std::pair<qsizetype, QString>>{{3, u"山田"_qs}}));
    EXPECT_EQ(read.blankLines, std::vector<qsizetype>{2});
    ASSERT_EQ(list.refused().size(), 1u);
    EXPECT_EQ(list.refused()[0].reason, QStringLiteral("ファイル名が長すぎます"));
    EXPECT_TRUE(longName.startsWith(list.refused()[0].name));
    EXPECT_LE(list.refused()[0].name.size(), ListLines::keptUnits);
    // A report shows the start of it.
    const QString shown = shownName(list.refused()[0].name);
    EXPECT_EQ(shown, QStringLiteral("山").repeated(40) + QStringLiteral("…"));
}

TEST(NameListLines, RefusedLinesBeyondTheFirstHundredAreCounted) {
    const NameList list(QStringLiteral("山/田\n").repeated(150) + QStringLiteral("佐藤"));
    EXPECT_EQ(list.refusedCount(), 150);
    ASSERT_EQ(list.refused().size(), NameList::maxRefusedKept);
    EXPECT_EQ(list.refused().back().line, 100);
    EXPECT_EQ(list.nameCount(), 1);
}

// A file is decoded piece by piece; a line break or a line that two pieces share reads as in one.
TEST(LoadNameList, AFileReadsAsItsTextDoesWhereverItsPiecesEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // Each 'a' is one UTF-8 byte, so the first break starts at byte offset before. For example,
    // with 65535 a CR LF spans offsets 65535 and 65536, and with 65536 the break starts exactly
    // there.
    for (const qsizetype before : {65533, 65534, 65535, 65536, 131071}) {
        for (const char* breaks : {"\r\n", "\r", "\n"}) {
            SCOPED_TRACE(std::to_string(before) + " " + breaks);
            const QString text = QString(before, QLatin1Char('a')) + QString::fromLatin1(breaks) +
                                 QStringLiteral("山田") + QString::fromLatin1(breaks) +
                                 QStringLiteral("佐藤");
            // Written as UTF-8, matching how the offsets above are counted.
            testfiles::writeBytes(path, text.toUtf8());
            const Expected fromFile = readAll(loadNameList(path));
            const Expected fromText = readAll(NameList(text));
            EXPECT_EQ(fromFile.names, fromText.names);
            EXPECT_EQ(fromFile.refused, fromText.refused);
            EXPECT_EQ(fromFile.blankLines, fromText.blankLines);
            ASSERT_EQ(fromFile.names.size(), 2u);
            EXPECT_EQ(fromFile.names[0], std::pair(qsizetype(2), QStringLiteral("山田")));
        }
    }
}

TEST(LoadNameList, ReadsAFileIntoNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    testfiles::writeBytes(path, QStringLiteral("山田\r\n\r\n佐藤\r\n").toUtf8());
    const Expected read = readAll(loadNameList(path));
    ASSERT_EQ(read.names.size(), 2u);
    EXPECT_EQ(read.names[1], std::pair(qsizetype(3), QStringLiteral("佐藤")));
    EXPECT_EQ(read.blankLines, std::vector<qsizetype>{2});
}

// An empty file raises no error and gives a list with no names and no blank lines.
TEST(LoadNameList, AnEmptyFileIsAListWithoutNames) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.txt"));
    testfiles::writeBytes(path, QByteArray());
    const Expected read = readAll(loadNameList(path));
    EXPECT_TRUE(read.names.empty());
    EXPECT_TRUE(read.blankLines.empty());
}

// Each file starts with a picture's or an archive's header bytes. Loading must throw
// std::runtime_error whose message contains the path.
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
            // Compared as std::string, so the path's toStdString form must appear unchanged in the
            // message.
            EXPECT_NE(std::string(error.what()).find(path.toStdString()), std::string::npos)
                << error.what();
        }
    }
}

} // namespace
