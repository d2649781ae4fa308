// Decoding any bytes as a loaded file: either an error that leaves the last line break as it was,
// or text whose lines all end in CR LF, that holds no U+0000 and no half of a surrogate pair, and
// whose encoding is one the loader names. Shift_JIS and EUC-JP text holds no C1 control and no
// user-defined character; UTF-8 and Windows-1252 text is the input itself, with its line breaks
// made CR LF.

#include "batch/CheckCCode.h"

#include <QByteArray>
#include <QString>

#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

bool linesEndInCrLf(const QString& text) {
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\0')
            return false;
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
        if (c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate()))
            return false;
        if (c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()))
            return false;
    }
    return true;
}

bool holdsForeign(const QString& text) {
    for (QChar c : text) {
        const char16_t unit = c.unicode();
        if ((unit >= 0x80 && unit < 0xA0) || (unit >= 0xE000 && unit < 0xF900))
            return true;
    }
    return false;
}

// The bytes with every line ended by CR LF, as the loader ends the lines of the text.
QByteArray withCrLf(const uint8_t* data, size_t size) {
    QByteArray bytes;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
            continue;
        if (data[i] == '\r' || data[i] == '\n')
            bytes += "\r\n";
        else
            bytes += static_cast<char>(data[i]);
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += "\r\n";
    return bytes;
}

QByteArray encode(const QString& text, const char* converterName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName, &status),
                                                                 &ucnv_close);
    QByteArray bytes(text.size() * 4 + 16, Qt::Uninitialized);
    const int32_t length =
        ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()),
                        reinterpret_cast<const UChar*>(text.constData()),
                        static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        std::abort();
    bytes.resize(length);
    return bytes;
}

void check(const uint8_t* data, size_t size, const QString& text) {
    const int32_t codePage = CheckCCode::LastCodePage;
    bool known = false;
    for (int32_t value : {932, 1200, 1201, 1252, 20932, 50220, 65001, 65002})
        known = known || codePage == value;
    if (size == 0 ? codePage != 0 || !text.isEmpty() : !known)
        std::abort();
    if (!linesEndInCrLf(text) || CheckCCode::LastLineBreak != (size == 0 ? 0 : 10))
        std::abort();
    if ((codePage == 932 || codePage == 20932) && holdsForeign(text))
        std::abort();
    if (codePage == 65002 && encode(text, "UTF-8") != withCrLf(data, size))
        std::abort();
    if (codePage == 1252 && encode(text, "windows-1252") != withCrLf(data, size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckCCode::LastLineBreak = 0;
    try {
        check(data, size, CheckCCode::DecodeText(data, static_cast<qsizetype>(size)));
    } catch (const std::runtime_error& error) {
        if (CheckCCode::LastLineBreak != 0 || QString::fromUtf8(error.what()).isEmpty())
            std::abort();
    }
    return 0;
}
