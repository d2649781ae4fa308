// Lists as users make them, each named after what it must give: the names, read in the right
// encoding, or a read error that says where the list is damaged. Each list also records what
// detection makes of its first 512 bytes, which for most of them is wrong or undecided.

#include "batch/CheckCCode.h"
#include "tests/batch/TextFixtures.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using CheckCCode::DecodeText;
using CheckCCode::DetectCodePage;
using CheckCCode::LastCodePage;

namespace {

// The Microsoft form of Shift_JIS, which holds the NEC and IBM extension characters that cases
// such as 髙橋, 﨑山 and ①山田 need.
const char* const ShiftJis = "windows-31j";
const char* const EucJp = "EUC-JP";
const char* const Iso2022Jp = "ISO-2022-JP";
const char* const Utf8 = "UTF-8";
const char* const Windows1252 = "windows-1252";

// The names as lines ended by CR LF.
QString lines(const QStringList& names) {
    // Every line, the last one too, ends with CR LF: {山田, 佐藤} gives 山田\r\n佐藤\r\n.
    return names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A list file's bytes: the names as CR LF lines, in `encoding`.
ByteString listIn(const char* encoding, const QStringList& names) {
    return encoded(lines(names), encoding);
}

// The list after 80 lines of romaji, so that its first bytes beyond ASCII come after the sample.
ByteString afterRomaji(const char* encoding, const QStringList& names) {
    return concat({Padding::bytes(), listIn(encoding, names)});
}

int32_t detect(const ByteString& bytes) {
    // Gives DetectCodePage only the first 512 bytes, or the whole list when it is shorter; the
    // count never exceeds 512, so the cast to int32_t is exact.
    return DetectCodePage(bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), 512)));
}

QString decode(const ByteString& bytes) {
    // Decodes the whole list, past the 512-byte sample; the cases expect it to throw
    // std::runtime_error on damage and to set LastCodePage on success.
    return DecodeText(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Two kanji each, so in Shift_JIS or EUC-JP every line is 6 bytes with its CR LF.
const QStringList surnames{QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("鈴木")};
// Latin letters beyond ASCII and a typographic apostrophe, which windows-1252 and UTF-8 can both
// hold.
const QStringList western{QStringLiteral("Müller"), QStringLiteral("Garçon"),
                          QStringLiteral("André"),  QStringLiteral("Ødegaard"),
                          QStringLiteral("Núñez"),  QStringLiteral("O’Brien")};

// ---------------------------------------------------------------------------------------------
// Lists that read

struct ReadCase {
    // The case's name in reports, printed with the first bytes by operator<<.
    std::string name;
    // The whole file, given to both detection and decoding.
    ByteString bytes;
    int32_t detected; // what DetectCodePage makes of the first 512 bytes
    QString text;     // the lines the loader must give
    int32_t codePage; // the encoding LastCodePage must name
};

// Lets gtest print a case as its name and the start of its bytes in hex, cut to 90 characters so
// that long lists stay readable.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) {
    return out << c.name << " [" << hex(c.bytes).substr(0, 90) << "]";
}

// Parameterized by ReadCase; each INSTANTIATE_TEST_SUITE_P below adds a group of cases under its
// own prefix.
class ListsThatRead : public testing::TestWithParam<ReadCase> {};

// Each case checks two things apart: the verdict on the sample, which may be wrong, and the
// encoding that decoding settles on.
TEST_P(ListsThatRead, GiveTheirNamesInTheRightEncoding) {
    const ReadCase& c = GetParam();
    // Pins detection's present verdict, so a change in it shows here even when decoding still
    // succeeds.
    EXPECT_EQ(detect(c.bytes), c.detected);
    // No case expects -7, so the check below fails unless decoding set LastCodePage itself.
    LastCodePage = -7;
    EXPECT_EQ(decode(c.bytes), c.text);
    // The tables expect 932 for Shift_JIS, 20932 for EUC-JP, 50220 for ISO-2022-JP, 1200 and 1201
    // for little- and big-endian UTF-16, 1252 for windows-1252, and 65002 for the UTF-8 cases.
    EXPECT_EQ(LastCodePage, c.codePage);
}

// In most of these cases the verdict on the sample differs from the right code page: 髙橋 in
// Shift_JIS is detected as 20932 but must give 932. 𠮷田 in UTF-8 is detected as 20932 but must give
// 65002. In the sample-end case, 507 letters and CR LF fill 509 bytes, so 槇's three bytes end
// exactly at byte 512.
INSTANTIATE_TEST_SUITE_P(
    MisjudgedByTheirFirstCharacter, ListsThatRead,
    testing::Values(
        // IBM extension characters start with lead bytes that detection takes for EUC-JP
        ReadCase{"shift_jis_ibm_extension_takahashi",
                 listIn(ShiftJis, {QStringLiteral("髙橋"), QStringLiteral("佐藤")}), 20932,
                 QStringLiteral("髙橋\r\n佐藤\r\n"), 932},
        ReadCase{"shift_jis_ibm_extension_sakiyama",
                 listIn(ShiftJis, {QStringLiteral("﨑山"), QStringLiteral("鈴木")}), 20932,
                 QStringLiteral("﨑山\r\n鈴木\r\n"), 932},
        // 槇 is EA A0 8C in Shift_JIS: the shape of a three-byte UTF-8 character
        ReadCase{"shift_jis_utf8_shaped_makihara",
                 listIn(ShiftJis, {QStringLiteral("槇原"), QStringLiteral("山田")}), 65002,
                 QStringLiteral("槇原\r\n山田\r\n"), 932},
        // UTF-8 reads these Shift_JIS bytes for a while (as characters no name is made of)
        ReadCase{"shift_jis_utf8_shaped_makihara_at_the_sample_end",
                 concat({ByteString(507, 'a'), encoded(QStringLiteral("\r\n"), ShiftJis),
                         listIn(ShiftJis, {QStringLiteral("槇原"), QStringLiteral("佐藤")})}),
                 932, QString(507, QLatin1Char('a')) + QStringLiteral("\r\n槇原\r\n佐藤\r\n"), 932},
        ReadCase{"shift_jis_sakiyama_four_times",
                 listIn(ShiftJis,
                        {QStringLiteral("﨑山"), QStringLiteral("﨑田"), QStringLiteral("﨑本"),
                         QStringLiteral("﨑山"), QStringLiteral("佐藤")}),
                 20932,
                 lines({QStringLiteral("﨑山"), QStringLiteral("﨑田"), QStringLiteral("﨑本"),
                        QStringLiteral("﨑山"), QStringLiteral("佐藤")}),
                 932},
        ReadCase{"utf8_four_byte_yoshida",
                 listIn(Utf8, {QStringLiteral("𠮷田"), QStringLiteral("山田")}), 20932,
                 QStringLiteral("𠮷田\r\n山田\r\n"), 65002},
        ReadCase{"utf8_two_byte_andre", listIn(Utf8, {QStringLiteral("André")}), 2,
                 QStringLiteral("André\r\n"), 65002},
        ReadCase{"utf8_two_byte_western_names", listIn(Utf8, western), 932, lines(western), 65002},
        // EUC-JP's IBM extension and JIS X 0212 characters
        ReadCase{"euc_jp_ibm_extension_takahashi",
                 listIn(EucJp, {QStringLiteral("髙橋"), QStringLiteral("佐藤")}), 20932,
                 QStringLiteral("髙橋\r\n佐藤\r\n"), 20932},
        ReadCase{"euc_jp_jis_x_0212_kanji", listIn(EucJp, {QStringLiteral("丂田")}), 932,
                 QStringLiteral("丂田\r\n"), 20932}),
    paramName<ReadCase>);

// Each list starts with the romaji padding, and every case is detected as 1252, so the right code
// page (932, 20932, 65002 or 50220) must come from the bytes after the sample.
INSTANTIATE_TEST_SUITE_P(
    JapaneseAfterAnAsciiSample, ListsThatRead,
    testing::Values(ReadCase{"shift_jis", afterRomaji(ShiftJis, surnames), 1252,
                             Padding::text() + lines(surnames), 932},
                    ReadCase{"euc_jp", afterRomaji(EucJp, surnames), 1252,
                             Padding::text() + lines(surnames), 20932},
                    // pairs that both encodings allow: EUC-JP is taken, as for the verdict 2
                    ReadCase{"euc_jp_not_told_apart", afterRomaji(EucJp, {QStringLiteral("山田")}),
                             1252, Padding::text() + QStringLiteral("山田\r\n"), 20932},
                    ReadCase{"utf8", afterRomaji(Utf8, surnames), 1252,
                             Padding::text() + lines(surnames), 65002},
                    ReadCase{"iso2022jp", afterRomaji(Iso2022Jp, surnames), 1252,
                             Padding::text() + lines(surnames), 50220}),
    paramName<ReadCase>);

// UTF-16 without a byte order mark: detection mostly answers 0, once 932. Decoding must still tell
// little-endian 1200 from big-endian 1201, also when kanji such as 一 and 上 carry a zero or
// line-feed byte.
INSTANTIATE_TEST_SUITE_P(
    Utf16WithoutMark, ListsThatRead,
    testing::Values(
        ReadCase{"little_endian", utf16Of(lines(surnames), false), 0, lines(surnames), 1200},
        ReadCase{"big_endian", utf16Of(lines(surnames), true), 0, lines(surnames), 1201},
        ReadCase{"little_endian_romaji", utf16Of(Padding::text(), false), 0, Padding::text(), 1200},
        ReadCase{"big_endian_romaji", utf16Of(Padding::text(), true), 0, Padding::text(), 1201},
        // 一 and 上 have a zero byte or a line-feed byte of their own
        ReadCase{"little_endian_ichinose_ueda",
                 utf16Of(QStringLiteral("一ノ瀬\r\n上田\r\n"), false), 0,
                 QStringLiteral("一ノ瀬\r\n上田\r\n"), 1200},
        ReadCase{"big_endian_ichinose_ueda", utf16Of(QStringLiteral("一ノ瀬\r\n上田\r\n"), true), 0,
                 QStringLiteral("一ノ瀬\r\n上田\r\n"), 1201},
        // 佐 and 藤 come before the first zero byte, in a pair only Shift_JIS has
        ReadCase{"little_endian_sato", utf16Of(QStringLiteral("佐藤\r\n"), false), 932,
                 QStringLiteral("佐藤\r\n"), 1200}),
    paramName<ReadCase>);

// windows-1252 lists are detected as 20932, 932 or 1252 depending on their first bytes, but all of
// them must decode as 1252.
INSTANTIATE_TEST_SUITE_P(
    Western, ListsThatRead,
    testing::Values(ReadCase{"windows1252_names", listIn(Windows1252, western), 20932,
                             lines(western), 1252},
                    // Gar + E7 6F + n is also Shift_JIS, with a kanji between letters
                    ReadCase{"windows1252_garcon", listIn(Windows1252, {QStringLiteral("Garçon")}),
                             932, QStringLiteral("Garçon\r\n"), 1252},
                    ReadCase{"windows1252_after_ascii_sample", afterRomaji(Windows1252, western),
                             1252, Padding::text() + lines(western), 1252}),
    paramName<ReadCase>);

// Japanese lists with romaji and half-width katakana in them stay Japanese.
INSTANTIATE_TEST_SUITE_P(
    MixedJapanese, ListsThatRead,
    testing::Values(ReadCase{"shift_jis_company_with_romaji",
                             listIn(ShiftJis,
                                    {QStringLiteral("NTTデータ"), QStringLiteral("山田")}),
                             932, QStringLiteral("NTTデータ\r\n山田\r\n"), 932},
                    ReadCase{"shift_jis_halfwidth_katakana",
                             listIn(ShiftJis, {QStringLiteral("ﾔﾏﾀﾞ"), QStringLiteral("ｻﾄｳ")}), 932,
                             QStringLiteral("ﾔﾏﾀﾞ\r\nｻﾄｳ\r\n"), 932},
                    ReadCase{"shift_jis_nec_extension",
                             listIn(ShiftJis, {QStringLiteral("①山田"), QStringLiteral("㈱佐藤")}),
                             932, QStringLiteral("①山田\r\n㈱佐藤\r\n"), 932}),
    paramName<ReadCase>);

// ---------------------------------------------------------------------------------------------
// Lists that give the read error

struct DamagedCase {
    std::string name;
    // The whole file handed to decode.
    ByteString bytes;
    std::vector<std::string> said; // parts of the error's message
};

// The same printing as for ReadCase.
std::ostream& operator<<(std::ostream& out, const DamagedCase& c) {
    return out << c.name << " [" << hex(c.bytes).substr(0, 90) << "]";
}

class ListsThatFail : public testing::TestWithParam<DamagedCase> {};

// Decoding must throw. A returned text fails the case and is printed, and each expected part is
// checked on its own, so the report names every one that is missing.
TEST_P(ListsThatFail, GiveTheReadErrorSayingWhere) {
    try {
        const QString text = decode(GetParam().bytes);
        ADD_FAILURE() << "read without error: " << testing::PrintToString(text);
    } catch (const std::runtime_error& error) {
        const QString message = QString::fromUtf8(error.what());
        for (const std::string& part : GetParam().said)
            EXPECT_TRUE(message.contains(QString::fromStdString(part)))
                << error.what() << "\nlacks " << part;
    }
}

// The surnames, 80 lines of romaji, then the damaged line 84.
ByteString damagedAfterSample(const char* encoding, const ByteString& damage) {
    return concat({listIn(encoding, surnames), Padding::bytes(), damage, bytesOf("\r\n"),
                   listIn(encoding, {QStringLiteral("田中")})});
}

INSTANTIATE_TEST_SUITE_P(
    DamagedAfterTheSample, ListsThatFail,
    testing::Values(
        DamagedCase{"utf8_cut_sequence",
                    damagedAfterSample(Utf8, {0xE5, 0xB1}),
                    {"84 行目", "E5 B1", "UTF-8"}},
        DamagedCase{"utf8_two_byte_cut",
                    concat({listIn(Utf8, {QStringLiteral("André")}),
                            Padding::bytes(),
                            bytesOf("Ren"),
                            {0xC3},
                            bytesOf("\r\n")}),
                    {"82 行目", "C3", "UTF-8"}},
        DamagedCase{"shift_jis_pair_without_character",
                    damagedAfterSample(ShiftJis, {0x85, 0x40}),
                    {"84 行目", "85 40", "Shift_JIS"}},
        DamagedCase{"shift_jis_user_defined_character",
                    damagedAfterSample(ShiftJis, {0xF0, 0x40}),
                    {"84 行目", "F0 40", "外字"}},
        DamagedCase{"shift_jis_cut_at_end",
                    concat({listIn(ShiftJis, surnames), Padding::bytes(), {0x8E}}),
                    {"84 行目", "途中で切れています"}},
        DamagedCase{"euc_jp_pair_without_character",
                    damagedAfterSample(EucJp, {0xA9, 0xA1}),
                    {"84 行目", "A9 A1", "EUC-JP"}},
        // all of it but the cut byte is also Shift_JIS, as half-width katakana
        DamagedCase{"euc_jp_cut_not_read_as_halfwidth_katakana",
                    concat({listIn(EucJp, {QStringLiteral("山田"), QStringLiteral("佐藤")}),
                            Padding::bytes(),
                            listIn(EucJp, {QStringLiteral("山田")}),
                            {0xBB}}),
                    {"84 行目", "BB", "EUC-JP"}},
        DamagedCase{"iso2022jp_eight_bit_byte",
                    damagedAfterSample(Iso2022Jp, {0xB1}),
                    {"84 行目", "B1", "ISO-2022-JP"}},
        DamagedCase{"iso2022jp_after_ascii_sample_pair_without_character",
                    concat({Padding::bytes(), bytesOf("\x1B$B\x29\x21\x1B(B\r\n")}),
                    {"81 行目", "ISO-2022-JP"}},
        DamagedCase{"utf16le_with_mark_lone_surrogate",
                    concat({{0xFF, 0xFE},
                            utf16Of(lines(surnames) + Padding::text(), false),
                            {0x00, 0xD8, 0x0D, 0x00, 0x0A, 0x00}}),
                    {"84 行目", "00 D8", "UTF-16LE"}},
        DamagedCase{"utf16be_without_mark_lone_surrogate",
                    concat({utf16Of(lines(surnames) + Padding::text(), true), {0xDC, 0x00}}),
                    {"84 行目", "DC 00", "UTF-16BE"}},
        DamagedCase{"shift_jis_nul", damagedAfterSample(ShiftJis, {0x00}), {"84 行目", "NUL"}}),
    paramName<DamagedCase>);

INSTANTIATE_TEST_SUITE_P(
    DamagedInTheSample, ListsThatFail,
    testing::Values( // a user-defined character first: detection takes its lead byte for EUC-JP's
        DamagedCase{"shift_jis_user_defined_character_first",
                    concat({{0xF0, 0x40}, listIn(ShiftJis, surnames)}),
                    {"1 行目 (1 バイト目) のバイト列 F0 40 は Shift_JIS の外字"}},

        DamagedCase{"shift_jis_pair_without_character",
                    concat({listIn(ShiftJis, surnames), {0x85, 0x40}}),
                    {"4 行目 (19 バイト目) のバイト列 85 40 は Shift_JIS として読めません"}},
        DamagedCase{"euc_jp_pair_without_character",
                    concat({listIn(EucJp, surnames), {0xA9, 0xA1}}),
                    {"4 行目", "A9 A1", "EUC-JP"}},
        DamagedCase{"utf8_cut_sequence",
                    concat({listIn(Utf8, surnames), {0xE5, 0xB1}}),
                    {"4 行目", "E5 B1", "UTF-8"}},
        // Shift_JIS reads these as 螟ｪ踈悽 and 遏ｳ蟲ｶ莠: the garble of UTF-8
        DamagedCase{"utf8_short_list_with_a_changed_byte",
                    {0xE5, 0xA4, 0xAA, 0xE6, 0xF1, 0x9C, 0xAC, 0x0D, 0x0A},
                    {"1 行目 (4 バイト目) のバイト列 E6 は UTF-8 として読めません"}},
        DamagedCase{"utf8_short_list_without_its_last_byte",
                    {0xE7, 0x9F, 0xB3, 0xE5, 0xB3, 0xB6, 0xE4, 0xBA, 0x0D, 0x0A},
                    {"1 行目 (7 バイト目)", "UTF-8"}}),
    paramName<DamagedCase>);

// Files that are no text at all: the PNG and ZIP cases start with their formats' signatures, and
// in Sato\x01 the control byte 01 is byte 5.
INSTANTIATE_TEST_SUITE_P(
    NotText, ListsThatFail,
    testing::Values(DamagedCase{"png_picture",
                                {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00,
                                 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
                                 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE},
                                {"テキストファイルではありません"}},
                    DamagedCase{"zip_archive",
                                {0x50, 0x4B, 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00},
                                {"テキストファイルではありません"}},
                    DamagedCase{"control_byte",
                                bytesOf("Sato\x01\r\n"),
                                {"テキストファイルではありません", "5 バイト目", "01"}}),
    paramName<DamagedCase>);

} // namespace
