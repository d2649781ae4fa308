#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// The glyphs a font gives for variation sequences (a base character followed
// by a variation selector, as 葛 + U+E0102), read from the format-14 subtable
// of the font's character map. A font without one has no sequences.
class VariationGlyphs {
public:
    VariationGlyphs() = default;
    // `cmapTable` is the font's whole 'cmap' table.
    explicit VariationGlyphs(const QByteArray& cmapTable);

    bool isEmpty() const { return m_table.isEmpty(); }

    // The glyph for `base` + `selector`: `nominalGlyph` (the glyph of the
    // base alone) when the font lists the sequence as the base's usual form,
    // its own glyph when it lists a variant, nothing when the font does not
    // list the sequence.
    std::optional<quint32> glyphFor(char32_t base, char32_t selector, quint32 nominalGlyph) const;

private:
    QByteArray m_table; // the format-14 subtable alone
};
