#include "seal/SealText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QStringView>

namespace {

// The glyphs are laid out at this size and scaled to the cell.
constexpr int ReferencePixelSize = 256;

// A character that is full width in every Japanese face.
constexpr char16_t FullWidthProbe = u'水';

// Faces for characters the brush face lacks or leaves blank: the seal's
// Mincho face, then a Mincho face with the rarer variant characters of names.
const QStringList FallbackFaces = {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAmj明朝"),
                                   QStringLiteral("IPAmjMincho")};

// Splits `text` into characters; a surrogate pair stays one character.
template <typename Visit> void forEachCharacter(const QString& text, Visit visit) {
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

// One face at the reference size, with what scaling it to a cell needs.
struct NameColumnWriter::Face {
    QFont font;
    QRawFont raw;
    QFontMetricsF metrics;
    qreal cell = 0;      // ascent + descent
    qreal fullWidth = 0; // advance of a full-width character

    explicit Face(const QStringList& families)
        : font(makeFont(families)), raw(QRawFont::fromFont(font)), metrics(font),
          cell(metrics.ascent() + metrics.descent()),
          fullWidth(metrics.horizontalAdvance(QChar(FullWidthProbe))) {}

    bool usable() const { return cell > 0 && fullWidth > 0; }

    // True when the face has a visible glyph for `character`, or the
    // character is blank anyway.
    bool draws(const QString& character) const {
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

    static QFont makeFont(const QStringList& families) {
        QFont font(families);
        font.setPixelSize(ReferencePixelSize);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(
            QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
        return font;
    }
};

NameColumnWriter::NameColumnWriter() = default;
NameColumnWriter::~NameColumnWriter() = default;

const NameColumnWriter::Face* NameColumnWriter::faceFor(const QString& character) {
    if (!m_brush)
        m_brush = std::make_unique<Face>(QStringList{SealFaceName});
    if (m_brush->usable()) {
        auto known = m_brushDraws.constFind(character);
        if (known == m_brushDraws.constEnd())
            known = m_brushDraws.insert(character, m_brush->draws(character));
        if (*known)
            return m_brush.get();
    }
    if (!m_fallback)
        m_fallback = std::make_unique<Face>(FallbackFaces);
    if (m_fallback->usable())
        return m_fallback.get();
    return m_brush->usable() ? m_brush.get() : nullptr;
}

void NameColumnWriter::draw(QPainter& painter, const QString& name, int cellHeight,
                            int centreColumn, int topRow) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    qreal y = topRow;
    forEachCharacter(name, [&](const QString& character) {
        const Face* face = faceFor(character);
        if (!face)
            return;
        const qreal scaleX = cellHeight / face->fullWidth;
        const qreal scaleY = cellHeight / face->cell;
        const qreal advance = face->metrics.horizontalAdvance(character) * scaleX;
        painter.save();
        painter.setFont(face->font);
        painter.translate(centreColumn - advance / 2.0, y);
        painter.scale(scaleX, scaleY);
        painter.drawText(QPointF(0, face->metrics.ascent()), character);
        painter.restore();
        y += advance;
    });
    painter.restore();
}
