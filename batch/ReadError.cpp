#include "batch/ReadError.h"

#include "batch/CheckCCode.h"

#include <stdexcept>

namespace CheckCCode {

namespace {

// The code unit at `offset` of UTF-16 text in the byte order of `codePage`.
char16_t unitAt(Bytes bytes, qsizetype offset, int32_t codePage) {
    const auto first = static_cast<char16_t>(bytes[static_cast<size_t>(offset)]);
    const auto second = static_cast<char16_t>(bytes[static_cast<size_t>(offset) + 1]);
    return codePage == cpUtf16Be ? static_cast<char16_t>(first << 8 | second)
                                 : static_cast<char16_t>(second << 8 | first);
}

// The number, from 1, of the line that holds the byte at `flaw.offset`. A line ends at CR LF, a
// lone CR or a lone LF. In the byte encodings read here no byte of a longer character is a CR or
// an LF, so the bytes can be counted as they are; UTF-16 is counted in code units.
qsizetype lineOf(Bytes bytes, const Flaw& flaw) {
    const bool utf16 = flaw.codePage == cpUtf16Le || flaw.codePage == cpUtf16Be;
    const qsizetype step = utf16 ? 2 : 1;
    qsizetype line = 1;
    bool afterCr = false;
    for (qsizetype i = flaw.textStart; i + step <= flaw.offset; i += step) {
        const char16_t unit =
            utf16 ? unitAt(bytes, i, flaw.codePage) : bytes[static_cast<size_t>(i)];
        if (unit == u'\r' || (unit == u'\n' && !afterCr))
            ++line;
        afterCr = unit == u'\r';
    }
    return line;
}

} // namespace

void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

QString hexBytes(Bytes bytes) {
    QString text;
    for (uint8_t byte : bytes) {
        if (!text.isEmpty())
            text += u' ';
        text += QStringLiteral("%1").arg(byte, 2, 16, QChar(u'0')).toUpper();
    }
    return text;
}

QString encodingName(int32_t codePage) {
    switch (codePage) {
    case cpShiftJis:
        return QStringLiteral("Shift_JIS");
    case cpEucJp:
        return QStringLiteral("EUC-JP");
    case cpIso2022Jp:
        return QStringLiteral("ISO-2022-JP");
    case cpUtf8:
    case cpUtf8NoMark:
        return QStringLiteral("UTF-8");
    case cpUtf16Le:
        return QStringLiteral("UTF-16LE");
    case cpUtf16Be:
        return QStringLiteral("UTF-16BE");
    case cpWindows1252:
        return QStringLiteral("Windows-1252");
    default:
        return QStringLiteral("コードページ %1").arg(codePage);
    }
}

QString describe(Bytes bytes, const Flaw& flaw) {
    const QString where =
        QStringLiteral("%1 行目 (%2 バイト目)").arg(lineOf(bytes, flaw)).arg(flaw.offset + 1);
    const QString spot =
        hexBytes(bytes.subspan(static_cast<size_t>(flaw.offset), static_cast<size_t>(flaw.length)));
    const QString encoding = encodingName(flaw.codePage);
    switch (flaw.kind) {
    case Flaw::CutShort:
        return QStringLiteral("%1 のバイト列 %2 で %3 の文字が途中で切れています")
            .arg(where, spot, encoding);
    case Flaw::PrivateUse:
        return QStringLiteral("%1 のバイト列 %2 は %3 の外字で、どの文字か決まりません")
            .arg(where, spot, encoding);
    case Flaw::Nul:
        return QStringLiteral("%1 に NUL 文字 (バイト列 %2) があります").arg(where, spot);
    case Flaw::Malformed:
        break;
    }
    return QStringLiteral("%1 のバイト列 %2 は %3 として読めません").arg(where, spot, encoding);
}

void failAt(Bytes bytes, const Flaw& flaw) {
    fail(describe(bytes, flaw));
}

void failNotText(Bytes bytes, qsizetype offset) {
    if (offset >= static_cast<qsizetype>(bytes.size()))
        fail(QStringLiteral("テキストファイルではありません"));
    fail(QStringLiteral("テキストファイルではありません (%1 バイト目にバイト %2 があります)")
             .arg(offset + 1)
             .arg(hexBytes(bytes.subspan(static_cast<size_t>(offset), 1))));
}

void failNotText(Bytes bytes, const Flaw& flaw) {
    fail(QStringLiteral("テキストファイルではありません (%1)").arg(describe(bytes, flaw)));
}

} // namespace CheckCCode
