#pragma once

#include "seal/GlyphProfile.h"
#include "seal/VariationGlyphs.h"
#include "seal/VerticalForms.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class SealFace;

// One character of a name, shaped once in the face that draws it, at the
// face's reference size, with its baseline at the face's ascent below the
// cell's top, and placed in its cell as a column of upright characters sets
// it (cell units: see GlyphProfile).
struct CharacterGlyphs {
    const SealFace* face = nullptr;
    QList<QGlyphRun> runs;
    // From the runs' coordinates into cell units. Glyphs that the face cannot
    // join into one and that together are wider than a full-width character
    // (an emoji sequence without an emoji face) are squeezed into one cell.
    QTransform toCell;
    // How far the character moves the column down, in cells.
    qreal advance = 0;
    GlyphProfile profile;
    // The outlines of the glyphs in cell units, taken from the face once when the character is
    // placed: every seal that has the character draws them again.
    QPainterPath cellOutline;

    // The outlines of the glyphs in cell units.
    QPainterPath outline() const { return cellOutline.isEmpty() ? outlineOfRuns() : cellOutline; }
    // The same, taken from the face.
    QPainterPath outlineOfRuns() const;
};

// A name ready to be drawn: one entry per character as a user sees it.
using NameColumn = QList<CharacterGlyphs>;

// A face the name is written in, at the size glyphs are laid out in before
// they are scaled to a cell.
class SealFace {
public:
    static constexpr int ReferencePixelSize = 256;

    // With `mergeOtherFonts`, characters the face lacks come from whatever
    // installed font has them.
    SealFace(const QStringList& families, bool mergeOtherFonts);

    bool usable() const { return m_cell > 0 && m_fullWidth > 0; }

    // True when the face has a visible glyph for every code point of
    // `character` that shows anything, or the character is blank anyway.
    bool draws(const QString& character) const;

    // The face's glyph for the variation sequence `base` + `selector`: its
    // own when the face lists the sequence, else that of the compatibility
    // ideograph the sequence stands for, when the face has it.
    std::optional<quint32> variantGlyph(char32_t base, char32_t selector) const;

    // `character` as the face's text layout shapes it; for a column (`vertical`), in the face's
    // vertical form where it has one for a character that vertical text sets apart, else turned
    // or moved as vertical text places it.
    CharacterGlyphs shape(const QString& character, bool vertical = true) const;
    // The single glyph `glyph` of this face.
    CharacterGlyphs single(quint32 glyph) const;

private:
    bool hasOutline(quint32 glyph) const;
    CharacterGlyphs placed(QList<QGlyphRun> runs, qreal advance,
                           const QTransform& placement = {}) const;

    QFont m_font;
    QRawFont m_raw;
    QFontMetricsF m_metrics;
    qreal m_cell = 0;                                       // ascent + descent
    qreal m_fullWidth = 0;                                  // advance of a full-width character
    mutable std::optional<VariationGlyphs> m_variations;    // read on first use
    mutable std::unique_ptr<VerticalForms> m_verticalForms; // made on first use
};
