#pragma once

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
