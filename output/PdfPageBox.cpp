#include "output/PdfPageBox.h"

#include <QRegularExpression>

#include <optional>

namespace output {

namespace {

// `value` in exactly `length` characters, its decimals filling what its whole part leaves; none
// when it does not fit.
std::optional<QByteArray> numberIn(double value, qsizetype length) {
    const qsizetype wholeDigits = QByteArray::number(qint64(value)).size();
    const qsizetype decimals = length - wholeDigits - 1;
    if (value < 0 || decimals < 1)
        return std::nullopt;
    QByteArray text = QByteArray::number(value, 'f', int(decimals));
    if (text.size() != length)
        return std::nullopt;
    return text;
}

} // namespace

bool setPdfPageBox(QByteArray& pdf, const QSizeF& points) {
    static const QRegularExpression box(
        QStringLiteral("/MediaBox \\[0 0 ([0-9]+\\.[0-9]+) ([0-9]+\\.[0-9]+)\\]"));
    // The writer's own text is ASCII; Latin-1 keeps every byte at its offset.
    const QString text = QString::fromLatin1(pdf);
    QRegularExpressionMatchIterator matches = box.globalMatch(text);
    if (!matches.hasNext())
        return false;
    const QRegularExpressionMatch match = matches.next();
    if (matches.hasNext())
        return false;
    const double laidOut[] = {match.captured(1).toDouble(), match.captured(2).toDouble()};
    const double exact[] = {points.width(), points.height()};
    QByteArray numbers[2];
    for (int i = 0; i < 2; ++i) {
        if (!(exact[i] > laidOut[i] - 1 && exact[i] <= laidOut[i]))
            return false;
        const std::optional<QByteArray> number = numberIn(exact[i], match.capturedLength(i + 1));
        if (!number)
            return false;
        numbers[i] = *number;
    }
    for (int i = 0; i < 2; ++i)
        pdf.replace(match.capturedStart(i + 1), match.capturedLength(i + 1), numbers[i]);
    return true;
}

} // namespace output
