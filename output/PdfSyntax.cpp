/*
 * Formats the pieces of PDF that the writers put together by hand; each function returns syntax
 * ready to append and keeps no state.
 */
#include "output/PdfSyntax.h"

#include <algorithm>

#include <zlib.h>

#include <cmath>
#include <stdexcept>

namespace output {

QByteArray pdfNumber(double value) {
    // NaN, the infinities and values too small to show in four decimals are all written as 0.
    if (!std::isfinite(value) || std::abs(value) < 0.00005)
        return QByteArrayLiteral("0");
    QByteArray text = QByteArray::number(value, 'f', 4);
    // Trailing zeros and then a bare point are trimmed: 1.25 becomes "1.2500" and then "1.25", and
    // 3 becomes "3.0000", then "3.", then "3".
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? QByteArrayLiteral("0") : text;
}

QByteArray pdfTextString(const QString& text) {
    // Printable ASCII reads the same in PDFDocEncoding: a literal string, its delimiters escaped.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (ascii) {
        QByteArray literal = "(";
        for (const QChar c : text) {
            if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('\\'))
                literal += '\\';
            literal += char(c.unicode());
        }
        return literal + ')';
    }
    QByteArray hex = "<FEFF";
    for (const QChar unit : text)
        hex += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray deflated(const QByteArray& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("PDF のストリームを圧縮できません");
    // compress2 lowers size to the bytes it wrote, and compressBound sized the buffer for the
    // worst case.
    out.resize(static_cast<qsizetype>(size));
    return out;
}

QByteArray pdfDateString(const QDateTime& time) {
    // An offset of +9 hours is 540 minutes and is written as +09'00'.
    const int offset = time.offsetFromUtc() / 60;
    return "(D:" + time.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
           (offset < 0 ? '-' : '+') +
           QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
           QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + "')";
}

} // namespace output
