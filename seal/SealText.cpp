#include "seal/SealText.h"

#include "platform/NameText.h"
#include "seal/InkThickening.h"
#include "seal/OutlineFill.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// The seal's Mincho face, for characters the brush face lacks or leaves blank.
const QStringList MinchoFace = {QStringLiteral("ＭＳ 明朝")};
// A Mincho face with the rarer variant characters of names and the
// registry's variation sequences.
const QStringList VariantFace = {QStringLiteral("IPAmj明朝"), QStringLiteral("IPAmjMincho")};

// Characters shaped and kept at most; a long batch of varied names starts
// over rather than grow without end.
constexpr qsizetype ShapedLimit = 8192;
// Characters kept with their outlines, the first ones met: a list's commonest characters come
// early and again and again, and an outline takes some ten kilobytes. The others take theirs
// from the face each time they are drawn.
constexpr qsizetype OutlinesKept = 128;

bool isVariationSelector(char32_t code) {
    return (code >= 0xFE00 && code <= 0xFE0F) || (code >= 0xE0100 && code <= 0xE01EF);
}

bool showsNothing(const QString& character) {
    const QList<uint> codes = character.toUcs4();
    return std::all_of(codes.cbegin(), codes.cend(),
                       [](char32_t code) { return isIgnorableCharacter(code); });
}

// The pixels that a character's ink takes where `placement` puts it, with a
// pixel to spare for its smoothed edges.
QRect inkArea(const GlyphProfile& profile, const GlyphPlacement& placement,
              const ColumnPlan& plan) {
    const qreal cell = plan.cellHeight;
    const QList<float>& widths = profile.halfWidths();
    const qreal half = placement.squeeze * cell * *std::max_element(widths.cbegin(), widths.cend());
    const QPoint topLeft(int(std::floor(plan.centreColumn - half)) - 1,
                         int(std::floor(placement.top + cell * profile.inkTop())) - 1);
    const QPoint bottomRight(int(std::ceil(plan.centreColumn + half)) + 1,
                             int(std::ceil(placement.top + cell * profile.inkBottom())) + 1);
    return QRect(topLeft, bottomRight);
}

} // namespace

QStringList familiesOf(SealTypeface face) {
    switch (face) {
    case SealTypeface::Gyosho:
        return {SealFaceName};
    case SealTypeface::Kaisho:
        return {QStringLiteral("Klee One"), QStringLiteral("クレー One")};
    case SealTypeface::Mincho:
        break;
    }
    return MinchoFace;
}

NameColumnWriter::NameColumnWriter(SealTypeface face) : m_face(face) {}
NameColumnWriter::~NameColumnWriter() = default;

void NameColumnWriter::openFaces() {
    if (m_brush)
        return;
    // The faces are found through fontconfig, whose first lookups set up state it shares among
    // threads: the renderers that each worker of a list run has open theirs one at a time.
    static std::mutex lookup;
    const std::lock_guard lock(lookup);
    m_brush = std::make_unique<SealFace>(familiesOf(m_face), false);
    m_mincho = std::make_unique<SealFace>(MinchoFace, false);
    m_variants = std::make_unique<SealFace>(VariantFace, true);
}

NameColumn NameColumnWriter::layout(const QString& name) {
    return characters(name, true);
}

NameColumn NameColumnWriter::line(const QString& text) {
    return characters(text, false);
}

NameColumn NameColumnWriter::characters(const QString& name, bool vertical) {
    for (QHash<QString, CharacterGlyphs>* shaped : {&m_shaped, &m_shapedAcross}) {
        if (shaped->size() >= ShapedLimit)
            shaped->clear();
    }
    NameColumn column;
    for (const QString& character : nameCharacters(normalizedName(name))) {
        if (showsNothing(character))
            continue;
        CharacterGlyphs glyphs = glyphsFor(character, vertical);
        // A character kept without its outline takes it from the face once for the name, which
        // may be drawn more than once.
        if (glyphs.cellOutline.isEmpty())
            glyphs.cellOutline = glyphs.outlineOfRuns();
        column.append(std::move(glyphs));
    }
    return column;
}

const CharacterGlyphs& NameColumnWriter::glyphsFor(const QString& character, bool vertical) {
    QHash<QString, CharacterGlyphs>& shaped = vertical ? m_shaped : m_shapedAcross;
    auto known = shaped.constFind(character);
    if (known == shaped.constEnd()) {
        CharacterGlyphs glyphs = shape(character, vertical);
        if (shaped.size() >= OutlinesKept)
            glyphs.cellOutline = QPainterPath();
        known = shaped.insert(character, std::move(glyphs));
    }
    return *known;
}

CharacterGlyphs NameColumnWriter::shape(const QString& character, bool vertical) {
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
            return face->shape(drawn, vertical);
    }
    for (const SealFace* face : {m_variants.get(), m_brush.get()}) {
        if (face->usable())
            return face->shape(drawn, vertical);
    }
    return {};
}

void NameColumnWriter::forEachDrawn(
    const NameColumn& column, const ColumnPlan& plan, int height,
    const std::function<void(const CharacterGlyphs&, const GlyphPlacement&, const QTransform&)>&
        visit) {
    const qreal cell = plan.cellHeight;
    for (qsizetype i = 0; i < column.size() && i < plan.glyphs.size(); ++i) {
        const CharacterGlyphs& glyphs = column[i];
        const GlyphPlacement& placement = plan.glyphs[i];
        // Characters below the picture are cut anyway; not drawing them keeps
        // a name too long for it cheap.
        if (placement.top > height)
            break;
        if (!glyphs.face || !glyphs.profile.hasInk())
            continue;
        // The outline in cell units, squeezed about the centre line and put in its cell.
        visit(glyphs, placement,
              QTransform::fromScale(placement.squeeze * cell, cell) *
                  QTransform::fromTranslate(plan.centreColumn, placement.top));
    }
}

QRect NameColumnWriter::draw(QImage& image, const NameColumn& column, const ColumnPlan& plan,
                             const QColor& ink) {
    QRect drawn;
    forEachDrawn(column, plan, image.height(),
                 [&](const CharacterGlyphs& glyphs, const GlyphPlacement& placement,
                     const QTransform& toImage) {
                     fillOutline(image, glyphs.outline(), toImage, ink.rgba());
                     const QRect area = inkArea(glyphs.profile, placement, plan);
                     const int reach = int(std::ceil(placement.thickening));
                     drawn |= area.adjusted(-reach, -reach, reach, reach);
                     if (placement.thickening > 0)
                         thickenInk(image, area, placement.thickening);
                 });
    return drawn & image.rect();
}
