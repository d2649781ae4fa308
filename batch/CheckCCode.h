#pragma once

// Reading name lists whose character encoding is not declared: classifying the first bytes of a
// file as one of the encodings Japanese text comes in, confirming that guess on the whole file,
// and decoding it.

#include <QString>

#include <cstdint>

namespace CheckCCode {

// Encodings by their Windows code page numbers, as DetectCodePage names them and LastCodePage
// records them.
constexpr int32_t cpNotText = 0;
constexpr int32_t cpJapanese = 2; // Shift_JIS or EUC-JP, not told apart by the first bytes
constexpr int32_t cpShiftJis = 932;
constexpr int32_t cpUtf16Le = 1200;
constexpr int32_t cpUtf16Be = 1201;
constexpr int32_t cpWindows1252 = 1252;
constexpr int32_t cpEucJp = 20932;
constexpr int32_t cpIso2022Jp = 50220;
constexpr int32_t cpUtf8 = 65001;       // with a byte-order mark
constexpr int32_t cpUtf8NoMark = 65002; // a number of this module, not of the platform

// The most bytes of a file that take part in detection.
constexpr int32_t DetectSampleSize = 512;

// The largest list the loader reads: a list of a million names takes about 10 MB.
constexpr qint64 MaxListSize = 256 * 1024 * 1024;

// The verdict of the last detection, set by DetectCodePage (unless it was handed no bytes); after
// a successful load, the encoding the text was decoded with (0 for an empty file).
extern int32_t LastCodePage;

// The line-break kind of the last successful load: 10 CR LF, 11 lone CR, 12 lone LF, -1 other.
// The loader always ends lines with CR LF, so a successful load records 10.
extern int32_t LastLineBreak;

constexpr int32_t LineBreakCrLf = 10;

// Names the encoding of `length` bytes at `buffer` by a code page number:
//   0      not text (no bytes, or a byte 0x00-0x07 or 0xFF)
//   2      Japanese double-byte text, Shift_JIS and EUC-JP not told apart
//   932    Shift_JIS                 20932  EUC-JP
//   1200   UTF-16 little-endian      50220  ISO-2022-JP
//   1201   UTF-16 big-endian         65001  UTF-8 with a byte-order mark
//   1252   Windows-1252, also whenever nothing else was found
//   65002  UTF-8 without a byte-order mark
// Reads only bytes 0 to length - 1, allocates nothing and cannot fail. Sets LastCodePage unless
// `length` is 0 or less.
int32_t DetectCodePage(const uint8_t* buffer, int32_t length);

// Decodes the bytes of a whole text file and returns the text with every line ended by CR LF (a
// line ends at CR LF, a lone CR or a lone LF). No bytes give an empty string.
//
// The encoding is what DetectCodePage names for the first DetectSampleSize bytes, confirmed on
// all of them: a byte-order mark or an ISO-2022-JP escape is taken as declared; text that is valid
// UTF-8 throughout is UTF-8, unless it holds nothing beyond ASCII but pairs that EUC-JP reads as
// kanji and UTF-8 as stray Latin or Greek (isEucJpKanjiReadAsLatin); otherwise Shift_JIS and
// EUC-JP, the guessed one first, are kept only when every byte maps to a character; Western text
// reads as Windows-1252; zero bytes in the pattern of UTF-16 make UTF-16. Whatever the encoding, it
// is decoded strictly.
//
// Throws std::runtime_error, with a message that says which line and which bytes, when no
// encoding reads every byte, when the text holds U+0000, when the bytes are not text, or when
// there are more than MaxListSize of them. Sets LastCodePage, and LastLineBreak on success.
QString DecodeText(const uint8_t* data, qsizetype size);

// The bytes of a text file and the encoding that reads all of them: the text is decoded from
// them piece by piece (TextDecoder), rather than held whole.
struct ListBytes {
    QByteArray bytes;
    int32_t codePage = cpNotText; // 0 for an empty file
    qsizetype start = 0;          // where the text starts, after a byte-order mark
};

// Reads the regular file `fileName`, of at most MaxListSize bytes, and finds the encoding that
// reads it, as LoadTextFile does, without decoding it. Throws as LoadTextFile does.
ListBytes ReadTextFile(const QString& fileName);

// Reads the regular file `fileName`, of at most MaxListSize bytes, and decodes it as DecodeText
// does. Throws std::runtime_error naming the file and the reason when it cannot be opened, is no
// regular file (a folder, a pipe, a device), is too large, cannot be read or cannot be decoded.
QString LoadTextFile(const QString& fileName);

} // namespace CheckCCode
