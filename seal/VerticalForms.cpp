/*
 * Places characters in vertical text. The stance comes from ICU's Vertical_Orientation property,
 * and verticalPlacement gives the fallback transform when the face has no vertical glyph.
 * VerticalForms finds that glyph by shaping the character alone with HarfBuzz. The HarfBuzz face
 * reads its tables from the QRawFont on demand, so the font must outlive the object.
 */
#include "seal/VerticalForms.h"

#include <QByteArray>
#include <QRawFont>

#include <hb.h>
#include <unicode/uchar.h>

VerticalStance verticalStanceOf(char32_t code) {
    // Only the two transformed values, Tr and Tu, get special stances; every other value, plain
    // rotated R included, is treated as upright.
    switch (u_getIntPropertyValue(UChar32(code), UCHAR_VERTICAL_ORIENTATION)) {
    case U_VO_TRANSFORMED_ROTATED:
        return VerticalStance::Turned;
    case U_VO_TRANSFORMED_UPRIGHT:
        return VerticalStance::UpperRight;
    default:
        return VerticalStance::Upright;
    }
}

QTransform verticalPlacement(VerticalStance stance) {
    constexpr qreal SmallKanaShift = 0.1;
    switch (stance) {
    case VerticalStance::Turned:
        // Rotates about the cell's centre (0, 0.5). Qt applies the last-listed translate to points
        // first, so the centre goes to the origin, turns, and comes back; (0, 0.5) maps to itself.
        return QTransform().translate(0, 0.5).rotate(90).translate(0, -0.5);
    case VerticalStance::UpperRight:
        // Up is negative y, so (0.1, -0.1) moves a tenth of a cell right and a tenth up.
        return QTransform::fromTranslate(SmallKanaShift, -SmallKanaShift);
    case VerticalStance::Upright:
        break;
    }
    return {};
}

namespace {

// Hands HarfBuzz the face's tables one by one, as Qt reads them.
hb_blob_t* referenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
    const auto* font = static_cast<const QRawFont*>(userData);
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    // The QByteArray lives on the heap and is handed to the blob as its user data, so its bytes
    // stay valid until HarfBuzz destroys the blob and the lambda deletes it.
    auto* table = new QByteArray(font->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return nullptr;
    }
    return hb_blob_create(table->constData(), unsigned(table->size()), HB_MEMORY_MODE_READONLY,
                          table, [](void* data) { delete static_cast<QByteArray*>(data); });
}

// Japanese, looked up once for every thread: HarfBuzz adds a language to a list it keeps for the
// whole process the first time it is asked for.
hb_language_t japanese() {
    // A function-local static is initialised once, even when threads race to it.
    static const hb_language_t language = hb_language_from_string("ja", -1);
    return language;
}

// The glyph HarfBuzz gives `code` alone, with `features` on, in `direction`.
hb_codepoint_t shapeOne(hb_font_t* font, char32_t code, hb_direction_t direction,
                        const hb_feature_t* features, unsigned featureCount) {
    hb_buffer_t* buffer = hb_buffer_create();
    const uint32_t text[] = {uint32_t(code)};
    hb_buffer_add_utf32(buffer, text, 1, 0, 1);
    hb_buffer_set_direction(buffer, direction);
    hb_buffer_set_language(buffer, japanese());
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, features, featureCount);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    // A result of more or fewer than one glyph counts as none, which is 0.
    const hb_codepoint_t glyph = count == 1 ? info[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return glyph;
}

} // namespace

struct VerticalForms::HarfBuzz {
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    ~HarfBuzz() {
        hb_font_destroy(font);
        hb_face_destroy(face);
    }
};

VerticalForms::VerticalForms(const QRawFont& font) : m_hb(std::make_unique<HarfBuzz>()) {
    m_hb->face = hb_face_create_for_tables(referenceTable, const_cast<QRawFont*>(&font), nullptr);
    m_hb->font = hb_font_create(m_hb->face);
}

VerticalForms::~VerticalForms() = default;

std::optional<quint32> VerticalForms::glyphFor(char32_t code) const {
    const hb_codepoint_t horizontal = shapeOne(m_hb->font, code, HB_DIRECTION_LTR, nullptr, 0);
    if (horizontal == 0)
        return std::nullopt;
    // Vertical text turns `vert` on by itself; a face may have only `vrt2`.
    const hb_feature_t vrt2 = {HB_TAG('v', 'r', 't', '2'), 1, HB_FEATURE_GLOBAL_START,
                               HB_FEATURE_GLOBAL_END};
    // Pass 0 shapes with no extra features; pass 1 turns on vrt2. A zero or unchanged glyph means
    // no vertical form from that pass.
    for (const unsigned featureCount : {0u, 1u}) {
        const hb_codepoint_t vertical =
            shapeOne(m_hb->font, code, HB_DIRECTION_TTB, &vrt2, featureCount);
        if (vertical != 0 && vertical != horizontal)
            return vertical;
    }
    return std::nullopt;
}
