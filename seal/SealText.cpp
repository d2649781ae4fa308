#include "seal/SealText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringView>

#include <optional>

namespace {

// The glyphs are laid out at this size and scaled to the cell.
constexpr int ReferencePixelSize = 256;

// A character that is full width in every Japanese face.
constexpr char16_t FullWidthProbe = u'水';

// Faces for characters the brush face lacks or leaves blank: the seal's
// Mincho face, then a Mincho face with the rarer variant characters of names.
const QStringList FallbackFaces = {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAmj明朝"),
                                   QStringLiteral("IPAmjMincho")};

// One face scaled so that its cell is `cellHeight` high and its full-width
// characters `cellHeight` wide.
struct ScaledFace {
    QFont font;
    QRawFont raw;
    qreal ascent = 0;
    qreal scaleX = 1;
    qreal scaleY = 1;

    static std::optional<ScaledFace> make(const QStringList& families, int cellHeight)
    {
        ScaledFace face;
        face.font = QFont(families);
        face.font.setPixelSize(ReferencePixelSize);
        face.font.setHintingPreference(QFont::PreferNoHinting);
        face.font.setStyleStrategy(
            QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        face.raw = QRawFont::fromFont(face.font);
        const QFontMetricsF metrics(face.font);
        const qreal cell = metrics.ascent() + metrics.descent();
        const qreal fullWidth = metrics.horizontalAdvance(QChar(FullWidthProbe));
        if (cell <= 0 || fullWidth <= 0)
            return std::nullopt;
        face.ascent = metrics.ascent();
        face.scaleX = cellHeight / fullWidth;
        face.scaleY = cellHeight / cell;
        return face;
    }

    // True when the face has a visible glyph for `character`, or the
    // character is blank anyway.
    bool draws(const QString& character) const
    {
        if (!raw.isValid())
            return true;
        const char32_t code = character.toUcs4().value(0);
        if (QChar::isSpace(code))
            return true;
        if (!raw.supportsCharacter(code))
            return false;
        const QList<quint32> glyphs = raw.glyphIndexesForString(character);
        return !glyphs.isEmpty() && !raw.pathForGlyph(glyphs.first()).isEmpty();
    }

    qreal scaledAdvance(const QString& character) const
    {
        return QFontMetricsF(font).horizontalAdvance(character) * scaleX;
    }
};

// Splits `text` into characters; a surrogate pair stays one character.
template <typename Visit> void forEachCharacter(const QString& text, Visit visit)
{
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        visit(QStringView(text).mid(i, len).toString());
        i += len;
    }
}

} // namespace

void drawNameColumn(QPainter& painter, const QString& name, int cellHeight, int centreColumn,
                    int topRow)
{
    const std::optional<ScaledFace> brush = ScaledFace::make({SealFaceName}, cellHeight);
    if (!brush)
        return;
    std::optional<ScaledFace> fallback;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    qreal y = topRow;
    forEachCharacter(name, [&](const QString& character) {
        const ScaledFace* face = &*brush;
        if (!brush->draws(character)) {
            if (!fallback)
                fallback = ScaledFace::make(FallbackFaces, cellHeight);
            if (fallback)
                face = &*fallback;
        }
        const qreal advance = face->scaledAdvance(character);
        painter.save();
        painter.setFont(face->font);
        painter.translate(centreColumn - advance / 2.0, y);
        painter.scale(face->scaleX, face->scaleY);
        painter.drawText(QPointF(0, face->ascent), character);
        painter.restore();
        y += advance;
    });
    painter.restore();
}
