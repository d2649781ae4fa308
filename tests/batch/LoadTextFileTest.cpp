/*
 * Checks that LoadTextFile reads a file in any of several encodings into QString text whose every
 * line ends in CR LF, and checks what it leaves in the globals LastCodePage and LastLineBreak.
 * Each parameterized test writes a case's bytes through FileTest into a fresh temporary folder,
 * presets both globals to marker values, calls the loader, and compares the text and the globals
 * afterwards. Loading cases expect text plus a code page. NoText expects empty text with the code
 * page set to 0. Failing expects a std::runtime_error naming the file and the bytes at fault, and
 * Unreadable expects an error with both globals untouched.
 */
#include "batch/CheckCCode.h"
#include "tests/batch/TextFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <vector>

using CheckCCode::LastCodePage;
using CheckCCode::LastLineBreak;
using CheckCCode::LoadTextFile;

namespace {

// Writes each test's bytes into a file of a fresh folder, under a Japanese name.
class FileTest {
public:
    // Writes every byte in one call and throws std::runtime_error if the file cannot be opened or
    // fewer bytes land than were given, so a test never runs against a short file. Each call
    // reuses the same name, so a FileTest written to twice holds only the last bytes. The returned
    // path stays valid while the FileTest lives.
    QString write(const ByteString& bytes) {
        const QString path = dir_.filePath(QStringLiteral("名簿.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
            throw std::runtime_error("cannot write the test file");
        return path;
    }
    // Builds a path inside the same folder without creating anything, so tests can name a file
    // that does not exist, the folder itself, or a path that runs through the written file as if
    // it were a folder.
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    // Removed with everything in it when the FileTest is destroyed, so each test starts from an
    // empty folder.
    QTemporaryDir dir_;
};

// ASCII lines that push what follows them beyond the bytes detection looks at.
QString paddingLines() {
    // The decoded form of paddingBytes: 150 lines of "ab\r\n", 600 characters, so a case can
    // expect padding plus its own text.
    QString lines;
    for (int i = 0; i < 150; ++i)
        lines += QStringLiteral("ab\r\n");
    return lines;
}
ByteString paddingBytes() {
    std::string lines;
    for (int i = 0; i < 150; ++i)
        lines += "ab\r\n";
    return bytesOf(lines);
}

// Drops the last count bytes; count is expected to be no larger than the size. It removes a
// fixture's final two-byte break so the loader must add it back.
ByteString withoutLastBytes(ByteString bytes, size_t count) {
    bytes.resize(bytes.size() - count);
    return bytes;
}

// ---------------------------------------------------------------------------------------------
// Files that load

struct LoadCase {
    std::string name;
    ByteString bytes;
    // The text the loader must return exactly, the last line's CR LF included.
    QString expected;
    int32_t codePage; // LastCodePage afterwards
};

// Prints the name and at most 120 characters of the hex form, so failure output stays short even
// for padded cases.
std::ostream& operator<<(std::ostream& out, const LoadCase& c) {
    return out << c.name << " [" << hex(c.bytes).substr(0, 120) << "]";
}

class Loading : public testing::TestWithParam<LoadCase> {};

TEST_P(Loading, GivesLinesEndedByCrLf) {
    const LoadCase& c = GetParam();
    FileTest files;
    const QString path = files.write(c.bytes);
    // -7 is a value no case expects, and LastLineBreak starts at 0, so passing proves the loader
    // wrote both globals rather than leaving an earlier test's values.
    LastCodePage = -7;
    LastLineBreak = 0;
    EXPECT_EQ(LoadTextFile(path), c.expected);
    EXPECT_EQ(LastCodePage, c.codePage);
    // 10 is expected whatever breaks the file held, since the returned lines all end in CR LF.
    EXPECT_EQ(LastLineBreak, 10);
}

// Built once and shared by every Surnames case: three names ending in CR LF, whichever encoding
// the bytes came in.
const QString surnames = Surnames::text();
// Appended after hand-written bytes so a case's last line already ends as the loader writes it.
const ByteString crLf{0x0D, 0x0A};

// One case per detected encoding. A byte-order mark never reaches the text. UTF-8 reports 65001
// with a mark and 65002 without. UTF-16LE without a mark is still read and reported as 1200. The
// mixed-break cases separate the same names with different breaks and leave the last one unended,
// yet must give identical text.
INSTANTIATE_TEST_SUITE_P(
    Surnames, Loading,
    testing::Values(LoadCase{"shift_jis", Surnames::shiftJis(), surnames, 932},
                    LoadCase{"euc_jp", Surnames::eucJp(), surnames, 20932},
                    LoadCase{"iso2022jp", Surnames::iso2022Jp(), surnames, 50220},
                    LoadCase{"utf8", Surnames::utf8(), surnames, 65002},
                    LoadCase{"utf8_mark_stripped", concat({{0xEF, 0xBB, 0xBF}, Surnames::utf8()}),
                             surnames, 65001},
                    LoadCase{"utf16le_mark_stripped", concat({{0xFF, 0xFE}, Surnames::utf16Le()}),
                             surnames, 1200},
                    LoadCase{"utf16be_mark_stripped", concat({{0xFE, 0xFF}, Surnames::utf16Be()}),
                             surnames, 1201},
                    LoadCase{"shift_jis_without_final_break",
                             withoutLastBytes(Surnames::shiftJis(), 2), surnames, 932},
                    LoadCase{"shift_jis_mixed_breaks",
                             {0x8E, 0x52, 0x93, 0x63, 0x0A, 0x8D, 0xB2, 0x93, 0xA1, 0x0D, 0x97,
                              0xE9, 0x96, 0xD8},
                             surnames,
                             932},
                    LoadCase{
                        "utf16le_mixed_breaks",
                        concat({{0xFF, 0xFE}, utf16Of(QStringLiteral("山田\n佐藤\r鈴木"), false)}),
                        surnames, 1200},
                    LoadCase{"utf16le_without_mark", bytesOf({'A', 0, 'B', 0, 'C', 0}),
                             QStringLiteral("ABC\r\n"), 1200}),
    paramName<LoadCase>);

// Each break becomes one CR LF. CR LF counts as one break, while a lone CR or LF counts as one
// each, so "a\r\r\nb" gives one empty line and "a\n\r" gives two breaks. A missing final break is
// added, and blanks and tabs inside lines are kept. ASCII alone reports 1252.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, Loading,
    testing::Values(
        LoadCase{"mixed", bytesOf("Sato\rSuzuki\nTanaka\r\nIto"),
                 QStringLiteral("Sato\r\nSuzuki\r\nTanaka\r\nIto\r\n"), 1252},
        LoadCase{"empty_line_between_lfs", bytesOf("a\n\nb\n"), QStringLiteral("a\r\n\r\nb\r\n"),
                 1252},
        LoadCase{"empty_line_between_crs", bytesOf("a\r\rb"), QStringLiteral("a\r\n\r\nb\r\n"),
                 1252},
        LoadCase{"cr_then_crlf", bytesOf("a\r\r\nb"), QStringLiteral("a\r\n\r\nb\r\n"), 1252},
        LoadCase{"lf_then_cr", bytesOf("a\n\r"), QStringLiteral("a\r\n\r\n"), 1252},
        LoadCase{"lf_cr_lf", bytesOf("a\n\r\nb"), QStringLiteral("a\r\n\r\nb\r\n"), 1252},
        LoadCase{"two_crlf", bytesOf("\r\n\r\n"), QStringLiteral("\r\n\r\n"), 1252},
        LoadCase{"lone_lf", bytesOf("\n"), QStringLiteral("\r\n"), 1252},
        LoadCase{"lone_cr", bytesOf("\r"), QStringLiteral("\r\n"), 1252},
        LoadCase{"one_letter", bytesOf("a"), QStringLiteral("a\r\n"), 1252},
        LoadCase{"blanks_kept", bytesOf(" a \n\t\n"), QStringLiteral(" a \r\n\t\r\n"), 1252}),
    paramName<LoadCase>);

// Detection gives 2 for these; the loader names the encoding it read them in.
INSTANTIATE_TEST_SUITE_P(DoubleByteNotToldApart, Loading,
                         testing::Values(LoadCase{"yamada_euc_jp",
                                                  {0xBB, 0xB3, 0xC5, 0xC4, 0x0D, 0x0A},
                                                  QStringLiteral("山田\r\n"),
                                                  20932},
                                         LoadCase{"aiu_euc_jp",
                                                  {0xA4, 0xA2, 0xA4, 0xA4, 0xA4, 0xA6},
                                                  QStringLiteral("あいう\r\n"),
                                                  20932},
                                         LoadCase{"cafe_utf8", bytesOf("café au lait"),
                                                  QStringLiteral("café au lait\r\n"), 65002},
                                         // not UTF-8 (0xB6 cannot start a character), not EUC-JP
                                         // (0xB3 ends the bytes without its partner): ｶﾀ and ｶﾄｳ
                                         LoadCase{"halfwidth_katakana_shift_jis",
                                                  {0xB6, 0xC0, 0x0D, 0x0A, 0xB6, 0xC4, 0xB3},
                                                  QStringLiteral("ｶﾀ\r\nｶﾄｳ\r\n"),
                                                  932}),
                         paramName<LoadCase>);

// A file of a byte-order mark alone is an empty file in that encoding.
INSTANTIATE_TEST_SUITE_P(
    MarksAlone, Loading,
    testing::Values(LoadCase{"utf8_mark_alone", {0xEF, 0xBB, 0xBF}, QString(), 65001},
                    LoadCase{"utf16le_mark_alone", {0xFF, 0xFE}, QString(), 1200},
                    LoadCase{"utf16be_mark_alone", {0xFE, 0xFF}, QString(), 1201}),
    paramName<LoadCase>);

// Bytes that are neither UTF-8 nor a Japanese encoding load as Windows-1252, where \xE9 gives é.
INSTANTIATE_TEST_SUITE_P(Windows1252, Loading,
                         testing::Values(LoadCase{"cafe", bytesOf("caf\xE9 au lait"),
                                                  QStringLiteral("café au lait\r\n"), 1252},
                                         LoadCase{"ascii_only", bytesOf("Sato\r\nSuzuki\r\n"),
                                                  QStringLiteral("Sato\r\nSuzuki\r\n"), 1252}),
                         paramName<LoadCase>);

// The sample holds ASCII only; the bytes after it decide.
INSTANTIATE_TEST_SUITE_P(JapaneseAfterSample, Loading,
                         testing::Values(LoadCase{
                             "yamada_shift_jis",
                             concat({paddingBytes(), {0x8E, 0x52, 0x93, 0x63}, crLf}),
                             paddingLines() + QStringLiteral("山田\r\n"), 932}),
                         paramName<LoadCase>);

// ---------------------------------------------------------------------------------------------
// Files that give no text

struct EmptyCase {
    std::string name;
    ByteString bytes;
};

std::ostream& operator<<(std::ostream& out, const EmptyCase& c) {
    return out << c.name;
}

class NoText : public testing::TestWithParam<EmptyCase> {};

// LastCodePage starts at 932 and must end at 0, showing the loader resets it for a file with no
// text. LastLineBreak starts at 77 and must stay 77, so an empty file never records a break.
TEST_P(NoText, GivesEmptyTextWithoutError) {
    FileTest files;
    const QString path = files.write(GetParam().bytes);
    LastCodePage = 932;
    LastLineBreak = 77;
    EXPECT_EQ(LoadTextFile(path), QString());
    EXPECT_EQ(LastCodePage, 0);
    EXPECT_EQ(LastLineBreak, 77);
}

// Bytes that are not text were no text here too; they are a read error now (Failing below), and
// UTF-16 without a mark is read (Loading above).
INSTANTIATE_TEST_SUITE_P(Files, NoText, testing::Values(EmptyCase{"empty", {}}),
                         paramName<EmptyCase>);

// ---------------------------------------------------------------------------------------------
// Files that cannot be decoded

struct FailCase {
    std::string name;
    ByteString bytes;
    int32_t codePage;              // LastCodePage afterwards: what detection made of the sample
    std::vector<std::string> said; // parts of the message besides the file name
};

std::ostream& operator<<(std::ostream& out, const FailCase& c) {
    return out << c.name << " [" << hex(c.bytes).substr(0, 120) << "]";
}

class Failing : public testing::TestWithParam<FailCase> {};

// Passes only if the loader throws std::runtime_error; returning text records a failure that
// prints it. The message must contain the full path and every listed part. The globals are checked
// after the catch, so detection must have stored its code page before decoding failed, while
// LastLineBreak keeps 77.
TEST_P(Failing, ThrowsNamingTheFile) {
    FileTest files;
    const QString path = files.write(GetParam().bytes);
    LastCodePage = -7;
    LastLineBreak = 77;
    try {
        const QString text = LoadTextFile(path);
        ADD_FAILURE() << "loaded without error: " << testing::PrintToString(text);
    } catch (const std::runtime_error& error) {
        // The message is read as UTF-8 so that the Japanese parts and the path compare as QString.
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(path)) << error.what();
        for (const std::string& part : GetParam().said)
            EXPECT_TRUE(message.contains(QString::fromStdString(part)))
                << error.what() << "\nlacks " << part;
    }
    EXPECT_EQ(LastCodePage, GetParam().codePage);
    EXPECT_EQ(LastLineBreak, 77);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Failing,
    testing::Values(
        FailCase{"utf16le_mark_and_one_byte", {0xFF, 0xFE, 0x41}, 1200, {"1 行目", "41"}},
        FailCase{"utf16be_mark_and_one_byte", {0xFE, 0xFF, 0x41}, 1201, {"UTF-16BE"}},
        FailCase{"utf16be_odd_last_byte_cuts_a_unit",
                 {0xFE, 0xFF, 0x00, 0x41, 0x00},
                 1201,
                 {"5 バイト目", "途中で切れています"}},
        FailCase{"utf16le_odd_last_byte_cuts_a_unit",
                 {0xFF, 0xFE, 0x41, 0x00, 0x42},
                 1200,
                 {"バイト列 42", "UTF-16LE"}},
        FailCase{"utf8_malformed_beyond_sample",
                 concat({Surnames::utf8(), paddingBytes(), {0xC3, 0x28}, crLf}),
                 65002,
                 {"154 行目", "C3", "UTF-8"}},
        FailCase{"utf8_surrogate",
                 concat({Surnames::utf8(), {0xED, 0xA0, 0x80}}),
                 65002,
                 {"4 行目", "ED"}},
        FailCase{"utf8_overlong", concat({Surnames::utf8(), {0xC0, 0x80}}), 65002, {"C0"}},
        FailCase{"utf8_beyond_unicode",
                 concat({Surnames::utf8(), {0xF4, 0x90, 0x80, 0x80}}),
                 65002,
                 {"F4"}},
        FailCase{"utf8_cut_at_end",
                 concat({Surnames::utf8(), {0xE5, 0xB1}}),
                 65002,
                 {"バイト列 E5 B1 で UTF-8 の文字が途中で切れています"}},
        FailCase{"utf8_lone_continuation",
                 concat({Surnames::utf8(), {0x80}, crLf}),
                 65002,
                 {"バイト列 80 は UTF-8 として読めません"}},
        FailCase{"utf8_with_mark_malformed",
                 concat({{0xEF, 0xBB, 0xBF}, Surnames::utf8(), {0xFE}, crLf}),
                 65001,
                 {"4 行目", "FE"}},
        // a switch to JIS X 0208 and nothing else: bytes, but no character
        FailCase{"iso2022jp_escape_alone", {0x1B, 0x24, 0x42}, 50220, {"ISO-2022-JP"}},
        // bytes that used to become U+FFFD
        FailCase{"shift_jis_unassigned_pair",
                 concat({Surnames::shiftJis(), {0x85, 0x40}, crLf}),
                 932,
                 {"4 行目 (19 バイト目) のバイト列 85 40 は Shift_JIS として読めません"}},
        FailCase{"shift_jis_single_bytes",
                 concat({Surnames::shiftJis(), {0xA0, 0xFD, 0xFE}}),
                 932,
                 {"4 行目", "A0"}},
        FailCase{"shift_jis_lead_before_lf",
                 concat({Surnames::shiftJis(), {0x82, 0x0A, 0x41}}),
                 932,
                 {"4 行目", "82"}},
        FailCase{"shift_jis_lead_at_end",
                 concat({Surnames::shiftJis(), {0x82}}),
                 932,
                 {"4 行目", "バイト列 82 で Shift_JIS の文字が途中で切れています"}},
        FailCase{"euc_jp_unassigned_pair",
                 concat({Surnames::eucJp(), {0xA9, 0xA1}, crLf}),
                 20932,
                 {"4 行目", "A9 A1", "EUC-JP"}},
        FailCase{"euc_jp_ff", concat({Surnames::eucJp(), {0xFF}}), 20932, {"4 行目", "FF"}},
        FailCase{"iso2022jp_eight_bit_byte",
                 concat({Surnames::iso2022Jp(), {0x80}, crLf}),
                 50220,
                 {"4 行目", "80", "ISO-2022-JP"}},
        FailCase{"not_told_apart_unassigned_beyond_sample",
                 concat({{0xB6, 0xC0, 0x0D, 0x0A}, paddingBytes(), {0xB6, 0x41, 0x85, 0x40}}),
                 2,
                 {"152 行目", "85 40"}},
        // 0x81 is no character of Windows-1252, and no Japanese character starts 0x81 0x20
        FailCase{"windows1252_undefined_byte", bytesOf("a\x81 z"), 932, {"1 行目", "81"}},
        // U+0000 used to end the text silently
        FailCase{"nul_beyond_sample_shift_jis",
                 concat({Surnames::shiftJis(),
                         paddingBytes(),
                         bytesOf("xy"),
                         {0x00},
                         {0x8D, 0xB2, 0x93, 0xA1},
                         crLf}),
                 932,
                 {"154 行目", "NUL"}},
        FailCase{"nul_utf16le_in_line",
                 {0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00},
                 1200,
                 {"1 行目 (5 バイト目) に NUL 文字 (バイト列 00 00) があります"}},
        FailCase{"nul_utf16le_after_break",
                 {0xFF, 0xFE, 0x41, 0x00, 0x0D, 0x00, 0x00, 0x00, 0x0A, 0x00},
                 1200,
                 {"2 行目", "NUL"}},
        FailCase{
            "nul_utf16le_first", {0xFF, 0xFE, 0x00, 0x00, 0x42, 0x00}, 1200, {"1 行目", "NUL"}},
        // not text at all: these used to give an empty list without a word
        FailCase{"bel",
                 {0x07, 0x41, 0x41},
                 0,
                 {"テキストファイルではありません (1 バイト目にバイト 07 があります)"}},
        FailCase{"ff_in_sample",
                 bytesOf("Sato\xFFSuzuki"),
                 0,
                 {"テキストファイルではありません", "FF"}}),
    paramName<FailCase>);

// ---------------------------------------------------------------------------------------------
// Files that cannot be read

class Unreadable : public testing::TestWithParam<std::string> {};

// A file is written first so that the folder exists and 名簿.txt is a real file. The three paths
// name a missing file, the folder itself, and the file used as a folder. Each must throw, and
// since nothing was read, both globals keep their preset values.
TEST_P(Unreadable, ThrowsNamingFileAndReasonAndKeepsState) {
    FileTest files;
    files.write({0x41});
    const QString path = files.path(QString::fromStdString(GetParam()));
    LastCodePage = 1234;
    LastLineBreak = 77;
    try {
        LoadTextFile(path);
        ADD_FAILURE() << "loaded without error";
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(path)) << error.what();
        // More than ten characters beyond the path shows the message gives a reason, not just the
        // path.
        EXPECT_GT(message.size(), path.size() + 10) << error.what();
    }
    EXPECT_EQ(LastCodePage, 1234);
    EXPECT_EQ(LastLineBreak, 77);
}

INSTANTIATE_TEST_SUITE_P(Paths, Unreadable, testing::Values("missing.txt", ".", "名簿.txt/x"));

// The system's reason for a missing file must appear as Japanese text.
TEST(LoadTextFile, MissingFileGivesTheSystemReason) {
    FileTest files;
    try {
        LoadTextFile(files.path(QStringLiteral("missing.txt")));
        ADD_FAILURE() << "loaded without error";
    } catch (const std::runtime_error& error) {
        // In Japanese, as the rest of the message.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .contains(QStringLiteral("ファイルまたはフォルダーがありません")))
            << error.what();
    }
}

// The single FileTest is overwritten on each pass. LF, CR, CR LF and no break at all each leave
// 10.
TEST(LoadTextFile, LastLineBreakRecordsCrLfWhateverTheFileUses) {
    FileTest files;
    for (const char* text : {"a\nb\n", "a\rb\r", "a\r\nb\r\n", "ab"}) {
        LastLineBreak = 0;
        LoadTextFile(files.write(bytesOf(text)));
        EXPECT_EQ(LastLineBreak, 10) << text;
    }
}

// DecodeText on raw bytes must equal loading those bytes from a file, for three of the fixture
// encodings.
TEST(DecodeText, GivesWhatLoadingTheSameBytesGives) {
    FileTest files;
    for (const ByteString& bytes : {Surnames::shiftJis(), Surnames::eucJp(), Surnames::utf8()}) {
        EXPECT_EQ(CheckCCode::DecodeText(bytes.data(), static_cast<qsizetype>(bytes.size())),
                  LoadTextFile(files.write(bytes)));
    }
}

} // namespace
