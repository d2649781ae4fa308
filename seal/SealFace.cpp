/*
 * Turns one character as a user sees it into glyph runs from one face, scaled into cell units
 * where a cell is the face's ascent plus descent high and one full-width character wide. A
 * SealFace builds its font at the reference pixel size without hinting, then keeps a raw font and
 * metrics taken from it. draws() and variantGlyph() ask the raw font whether it has visible
 * outlines, while shape() and single() produce runs that placed() turns into a CharacterGlyphs
 * with its transform, cached outline and profile. The cmap variation data and the vertical forms
 * are built on first use and kept in mutable members.
 */
#include "seal/SealFace.h"

#include "platform/NameText.h"

#include <QPainterPath>
#include <QTextLayout>

namespace {

// A character that is full width in every Japanese face.
constexpr char16_t FullWidthProbe = u'水';

// No hinting and no subpixel antialiasing keep the outlines the same whatever screen they were
// measured on; without merging, characters the face lacks are not drawn from another installed
// font.
QFont makeFont(const QStringList& families, bool mergeOtherFonts) {
    QFont font(families);
    font.setPixelSize(SealFace::ReferencePixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    auto strategy = QFont::PreferAntialias | QFont::NoSubpixelAntialias;
    if (!mergeOtherFonts)
        strategy |= QFont::NoFontMerging;
    font.setStyleStrategy(QFont::StyleStrategy(strategy));
    return font;
}

} // namespace

// The initialisers depend on declaration order: the metrics come from m_font, and the cell height
// and full-width advance come from the metrics; a zero ascent or zero full-width advance leaves
// usable() false.
SealFace::SealFace(const QStringList& families, bool mergeOtherFonts)
    : m_font(makeFont(families, mergeOtherFonts)), m_raw(QRawFont::fromFont(m_font)),
      m_metrics(m_font), m_cell(m_metrics.ascent() + m_metrics.descent()),
      m_fullWidth(m_metrics.horizontalAdvance(QChar(FullWidthProbe))) {}

// An invalid raw font answers true, and so does a character whose first code point is white space;
// ignorable code points are skipped, every other one must be supported, and only the first of them
// must also map to a glyph with a real outline.
bool SealFace::draws(const QString& character) const {
    if (!m_raw.isValid())
        return true;
    const QList<uint> codes = character.toUcs4();
    if (!codes.isEmpty() && QChar::isSpace(codes.first()))
        return true;
    bool first = true;
    for (const char32_t code : codes) {
        if (isIgnorableCharacter(code))
            continue;
        if (!m_raw.supportsCharacter(code))
            return false;
        if (first) {
            // Some faces map a character to an empty glyph.
            const QList<quint32> glyph = m_raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
            if (glyph.isEmpty() || !hasOutline(glyph.first()))
                return false;
            first = false;
        }
    }
    return true;
}

// The nominal glyph of `base` is 0 when the face lacks it; a listed variant or a compatibility
// ideograph is accepted only when it has an outline, so glyph 0 or an empty glyph falls through to
// nullopt.
std::optional<quint32> SealFace::variantGlyph(char32_t base, char32_t selector) const {
    if (!m_raw.isValid())
        return std::nullopt;
    // The cmap table is parsed once, on the first call, and kept for later calls even though the
    // method is const.
    if (!m_variations)
        m_variations = VariationGlyphs(m_raw.fontTable("cmap"));
    const QList<quint32> nominal = m_raw.glyphIndexesForString(QString::fromUcs4(&base, 1));
    const quint32 baseGlyph = nominal.value(0);
    if (const auto glyph = m_variations->glyphFor(base, selector, baseGlyph);
        glyph && hasOutline(*glyph))
        return glyph;
    const char32_t ideograph = compatibilityIdeograph(base, selector);
    if (ideograph != 0 && m_raw.supportsCharacter(ideograph)) {
        const QList<quint32> own = m_raw.glyphIndexesForString(QString::fromUcs4(&ideograph, 1));
        if (!own.isEmpty() && hasOutline(own.first()))
            return own.first();
    }
    return std::nullopt;
}

// Glyph 0 is the missing-glyph entry in OpenType fonts and never counts; neither does a glyph
// whose path is empty.
bool SealFace::hasOutline(quint32 glyph) const {
    return glyph != 0 && !m_raw.pathForGlyph(glyph).isEmpty();
}

// Only a lone code point in a column can take a vertical stance; its vertical-form glyph is used
// when it has an outline, otherwise QTextLayout shapes the character, which brings clusters and
// merged fonts.
CharacterGlyphs SealFace::shape(const QString& character, bool vertical) const {
    const QList<uint> codes = character.toUcs4();
    const VerticalStance stance =
        vertical && codes.size() == 1 ? verticalStanceOf(codes.first()) : VerticalStance::Upright;
    if (stance != VerticalStance::Upright && m_raw.isValid()) {
        if (!m_verticalForms)
            m_verticalForms = std::make_unique<VerticalForms>(m_raw);
        if (const auto glyph = m_verticalForms->glyphFor(codes.first());
            glyph && hasOutline(*glyph))
            return single(*glyph);
    }

    QTextLayout layout(character, m_font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // The layout puts the baseline at its own ascent, which font merging can
    // make larger than this face's.
    const QPointF shift(0, m_metrics.ascent() - line.ascent());
    QList<QGlyphRun> runs;
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += shift;
        run.setPositions(positions);
        runs.append(run);
    }
    return placed(runs, m_metrics.horizontalAdvance(character), verticalPlacement(stance));
}

CharacterGlyphs SealFace::single(quint32 glyph) const {
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes({glyph});
    // Baseline at the ascent, as shape() places its runs, so both kinds of result share one cell.
    run.setPositions({QPointF(0, m_metrics.ascent())});
    const qreal advance = m_raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x();
    return placed({run}, advance);
}

// Points are scaled first, x by narrowing over the full width and y by one over the cell, then
// shifted left by half the advance in cells so the character is centred on x = 0, then placed for
// vertical text. Example: full width 256, two glyphs advancing 384: narrowing is 256/384 = 2/3 and
// the advance becomes 1 cell.
CharacterGlyphs SealFace::placed(QList<QGlyphRun> runs, qreal advance,
                                 const QTransform& placement) const {
    CharacterGlyphs glyphs;
    glyphs.face = this;
    glyphs.runs = std::move(runs);
    qsizetype glyphCount = 0;
    for (const QGlyphRun& run : glyphs.runs)
        glyphCount += run.glyphIndexes().size();
    qreal narrowing = 1;
    // A single glyph keeps its width even when it is wider than a full-width character.
    if (glyphCount > 1 && advance > m_fullWidth) {
        narrowing = m_fullWidth / advance;
        advance = m_fullWidth;
    }
    glyphs.advance = advance / m_fullWidth;
    glyphs.toCell =
        QTransform().translate(-glyphs.advance / 2, 0).scale(narrowing / m_fullWidth, 1 / m_cell) *
        placement;
    // Computed once here, so the profile and every later outline() read the cached path.
    glyphs.cellOutline = glyphs.outlineOfRuns();
    glyphs.profile = GlyphProfile(glyphs.cellOutline);
    return glyphs;
}

// Each glyph's path comes from the raw font of its own run, so merged fallback glyphs keep their
// font; should the index and position lists differ in length, the loop stops at the shorter.
QPainterPath CharacterGlyphs::outlineOfRuns() const {
    QPainterPath path;
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
            path.addPath(raw.pathForGlyph(indexes[i]).translated(positions[i]));
    }
    return toCell.map(path);
}
