#pragma once

#include "seal/VariationGlyphs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <optional>

class SealFace;

// One character of a name, shaped once in the face that draws it, at the
// face's reference size: the glyphs with their baseline at the face's ascent
// below the cell's top, and how far the character moves the column.
struct CharacterGlyphs {
    const SealFace* face = nullptr;
    QList<QGlyphRun> runs;
    qreal advance = 0;
    // Horizontal squeeze of glyphs that the face cannot join into one and
    // that together are wider than a full-width character (an emoji sequence
    // without an emoji face): the character keeps to one cell.
    qreal narrowing = 1;
    // Rows of the glyphs' outlines from the cell's top; empty when the
    // character draws nothing.
    qreal inkTop = 0;
    qreal inkBottom = 0;
    bool hasInk = false;
};

// A face the name is written in, at the size glyphs are laid out in before
// they are scaled to a cell.
class SealFace {
public:
    static constexpr int ReferencePixelSize = 256;

    // With `mergeOtherFonts`, characters the face lacks come from whatever
    // installed font has them.
    SealFace(const QStringList& families, bool mergeOtherFonts);

    bool usable() const { return m_cell > 0 && m_fullWidth > 0; }
    // Horizontal and vertical scale that make a full-width character of this
    // face a square of `cellHeight`.
    qreal scaleX(int cellHeight) const { return cellHeight / m_fullWidth; }
    qreal scaleY(int cellHeight) const { return cellHeight / m_cell; }

    // True when the face has a visible glyph for every code point of
    // `character` that shows anything, or the character is blank anyway.
    bool draws(const QString& character) const;

    // The face's glyph for the variation sequence `base` + `selector`: its
    // own when the face lists the sequence, else that of the compatibility
    // ideograph the sequence stands for, when the face has it.
    std::optional<quint32> variantGlyph(char32_t base, char32_t selector) const;

    // `character` as the face's text layout shapes it.
    CharacterGlyphs shape(const QString& character) const;
    // The single glyph `glyph` of this face.
    CharacterGlyphs single(quint32 glyph) const;

private:
    bool hasOutline(quint32 glyph) const;
    void measureInk(CharacterGlyphs& glyphs) const;

    QFont m_font;
    QRawFont m_raw;
    QFontMetricsF m_metrics;
    qreal m_cell = 0;                                    // ascent + descent
    qreal m_fullWidth = 0;                               // advance of a full-width character
    mutable std::optional<VariationGlyphs> m_variations; // read on first use
};
