#pragma once

#include <QTransform>
#include <QtGlobal>

#include <memory>
#include <optional>

class QRawFont;

// How a character stands in a column of upright characters, as vertical
// typesetting sets it.
enum class VerticalStance {
    Upright,   // as in horizontal text: ideographs, kana, Latin letters
    Turned,    // a vertical form, else turned a quarter clockwise: ー 〜 brackets
    UpperRight // a vertical form, else moved to the cell's upper right: small kana 、 。
};

VerticalStance verticalStanceOf(char32_t code);

// Where vertical text puts a character of `stance` that the face has no
// vertical form for, in the units of a full-width character's cell (the
// square from (-0.5, 0) to (0.5, 1)): turned a quarter clockwise about the
// cell's centre, or moved towards the cell's upper right.
QTransform verticalPlacement(VerticalStance stance);

// The vertical forms a face substitutes for characters (its `vert` or `vrt2`
// feature), read with HarfBuzz from the face's own tables.
class VerticalForms {
public:
    // `font` must outlive this object.
    explicit VerticalForms(const QRawFont& font);
    ~VerticalForms();
    VerticalForms(const VerticalForms&) = delete;
    VerticalForms& operator=(const VerticalForms&) = delete;

    // The glyph the face draws for `code` in vertical text, when it differs
    // from the glyph it draws in horizontal text.
    std::optional<quint32> glyphFor(char32_t code) const;

private:
    struct HarfBuzz;
    std::unique_ptr<HarfBuzz> m_hb;
};
