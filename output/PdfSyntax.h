#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Pieces of PDF written by hand: numbers, text strings and compressed streams.
namespace output {

// A number as PDF writes it: at most four decimals, no exponent, no trailing zeros.
QByteArray pdfNumber(double value);

// Text as a PDF text string: printable ASCII as it is (PDFDocEncoding reads it alike), in a
// literal string with its delimiters escaped; any other text in UTF-16BE with its byte-order
// mark, in hexadecimal.
QByteArray pdfTextString(const QString& text);

// A time as a PDF date string, with its offset from UTC: (D:YYYYMMDDHHmmSS+HH'mm').
QByteArray pdfDateString(const QDateTime& time);

// The bytes compressed for /FlateDecode. Throws std::runtime_error when zlib fails.
QByteArray deflated(const QByteArray& bytes);

} // namespace output
