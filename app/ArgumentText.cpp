#include "app/ArgumentText.h"

#include <QUtf8StringView>

#include <algorithm>

namespace {

constexpr char16_t escapeBase = 0xDC80;

bool isEscapedByte(QChar c) {
    return c.unicode() >= escapeBase && c.unicode() <= escapeBase + 0x7F;
}

// The length of the UTF-8 sequence that `lead` starts.
qsizetype sequenceLength(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xF0)
        return 4;
    return lead >= 0xE0 ? 3 : 2;
}

} // namespace

QString decodeArgument(const QByteArray& bytes) {
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<uint8_t>(bytes[i]);
        const qsizetype length = std::min(sequenceLength(lead), bytes.size() - i);
        const QUtf8StringView sequence(bytes.constData() + i, length);
        if (lead < 0x80 ||
            (length == sequenceLength(lead) && lead >= 0xC2 && sequence.isValidUtf8())) {
            text += sequence.toString();
            i += length;
        } else {
            text += QChar(static_cast<char16_t>(escapeBase + (lead & 0x7F)));
            ++i;
        }
    }
    return text;
}

bool holdsUndecodableBytes(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isEscapedByte);
}

QString shownArgument(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (isEscapedByte(c))
            shown += QStringLiteral("\\x%1").arg(0x80 + (c.unicode() - escapeBase), 2, 16,
                                                 QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
