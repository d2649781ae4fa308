#include "seal/SealText.h"

#include "platform/NameText.h"

#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The seal's Mincho face, for characters the brush face lacks or leaves blank.
const QStringList MinchoFace = {QStringLiteral("ＭＳ 明朝")};
// A Mincho face with the rarer variant characters of names and the
// registry's variation sequences.
const QStringList VariantFace = {QStringLiteral("IPAmj明朝"), QStringLiteral("IPAmjMincho")};

// Characters shaped and kept at most; a long batch of varied names starts
// over rather than grow without end.
constexpr qsizetype ShapedLimit = 8192;

bool isVariationSelector(char32_t code) {
    return (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
}

bool showsNothing(const QString& character) {
    const QList<uint> codes = character.toUcs4();
    return std::all_of(codes.cbegin(), codes.cend(),
                       [](char32_t code) { return isIgnorableCharacter(code); });
}

} // namespace

NameColumnWriter::NameColumnWriter() = default;
NameColumnWriter::~NameColumnWriter() = default;

void NameColumnWriter::openFaces() {
    if (m_brush)
        return;
    m_brush = std::make_unique<SealFace>(QStringList{SealFaceName}, false);
    m_mincho = std::make_unique<SealFace>(MinchoFace, false);
    m_variants = std::make_unique<SealFace>(VariantFace, true);
}

NameColumn NameColumnWriter::layout(const QString& name) {
    if (m_shaped.size() >= ShapedLimit)
        m_shaped.clear();
    NameColumn column;
    for (const QString& character : nameCharacters(normalizedName(name))) {
        if (!showsNothing(character))
            column.append(glyphsFor(character));
    }
    return column;
}

const CharacterGlyphs& NameColumnWriter::glyphsFor(const QString& character) {
    auto known = m_shaped.constFind(character);
    if (known == m_shaped.constEnd())
        known = m_shaped.insert(character, shape(character));
    return *known;
}

CharacterGlyphs NameColumnWriter::shape(const QString& character) {
    openFaces();
    const SealFace* faces[] = {m_brush.get(), m_mincho.get(), m_variants.get()};
    QString drawn = character;
    const QList<uint> codes = character.toUcs4();
    if (codes.size() == 2 && isVariationSelector(codes[1])) {
        for (const SealFace* face : faces) {
            if (!face->usable())
                continue;
            if (const auto glyph = face->variantGlyph(codes[0], codes[1]))
                return face->single(*glyph);
        }
        const char32_t base = codes[0];
        drawn = QString::fromUcs4(&base, 1);
    }
    for (const SealFace* face : faces) {
        if (face->usable() && face->draws(drawn))
            return face->shape(drawn);
    }
    for (const SealFace* face : {m_variants.get(), m_brush.get()}) {
        if (face->usable())
            return face->shape(drawn);
    }
    return {};
}

void NameColumnWriter::draw(QPainter& painter, const NameColumn& column, int cellHeight,
                            int centreColumn, int topRow) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Characters below the picture are cut anyway; not drawing them keeps a
    // name too long for it cheap.
    const int end = painter.device()->height() + cellHeight;
    qreal y = topRow;
    for (const CharacterGlyphs& glyphs : column) {
        if (y > end)
            break;
        if (!glyphs.face)
            continue;
        const qreal scaleX = glyphs.face->scaleX(cellHeight);
        const qreal advance = glyphs.advance * scaleX;
        painter.save();
        painter.translate(centreColumn - advance / 2.0, y);
        painter.scale(scaleX * glyphs.narrowing, glyphs.face->scaleY(cellHeight));
        for (const QGlyphRun& run : glyphs.runs)
            painter.drawGlyphRun(QPointF(0, 0), run);
        painter.restore();
        y += advance;
    }
    painter.restore();
}

void NameColumnWriter::draw(QPainter& painter, const QString& name, int cellHeight,
                            int centreColumn, int topRow) {
    draw(painter, layout(name), cellHeight, centreColumn, topRow);
}

InkRows expectedInk(const NameColumn& column, int cellHeight, int topRow) {
    qreal y = topRow;
    qreal top = 0;
    qreal bottom = 0;
    bool any = false;
    for (const CharacterGlyphs& glyphs : column) {
        if (!glyphs.face)
            continue;
        if (glyphs.hasInk) {
            const qreal scaleY = glyphs.face->scaleY(cellHeight);
            const qreal inkTop = y + glyphs.inkTop * scaleY;
            const qreal inkBottom = y + glyphs.inkBottom * scaleY;
            top = any ? std::min(top, inkTop) : inkTop;
            bottom = any ? std::max(bottom, inkBottom) : inkBottom;
            any = true;
        }
        y += glyphs.advance * glyphs.face->scaleX(cellHeight);
    }
    if (!any)
        return {};
    return {int(std::floor(top)) - 1, int(std::ceil(bottom)) + 1};
}
