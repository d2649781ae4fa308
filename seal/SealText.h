#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealDesign.h"
#include "seal/SealFace.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QColor;
class QImage;
class QRect;
class QTransform;

// Face the name is written in.
inline const QString SealFaceName = QStringLiteral("HGS行書体");

// The families a typeface is asked for by, in order.
QStringList familiesOf(SealTypeface face);

// Writes a name as one column of upright characters, top to bottom, or a text as a line across,
// in a typeface (the brush face unless told otherwise); characters the face lacks or leaves blank
// come from a Mincho face, and variation sequences from the first face that has them. Keeps the
// faces and the shaped characters it has looked up, so reuse one writer.
class NameColumnWriter {
public:
    explicit NameColumnWriter(SealTypeface face = SealTypeface::Gyosho);
    ~NameColumnWriter();
    NameColumnWriter(const NameColumnWriter&) = delete;
    NameColumnWriter& operator=(const NameColumnWriter&) = delete;

    // The characters of `name` brought to its normal form, one per
    // user-perceived character; characters that show nothing on their own
    // (a zero-width space, a byte-order mark) take no place.
    NameColumn layout(const QString& name);
    // The same, for a line across: no character takes a vertical form.
    NameColumn line(const QString& text);

    // Draws `column` on `image` in `ink` as `plan` places it: each character
    // cell `plan.cellHeight` high, full-width characters as wide, each
    // character centred on the plan's centre column, narrowed about it and
    // thickened as the plan says. Returns the area that holds all the ink it
    // drew.
    static QRect draw(QImage& image, const NameColumn& column, const ColumnPlan& plan,
                      const QColor& ink);

    // Calls `visit` for each character that draw() inks on a picture `height` rows high, with
    // its glyphs, its placement and the mapping of its outline from cell units onto the picture.
    static void forEachDrawn(const NameColumn& column, const ColumnPlan& plan, int height,
                             const std::function<void(const CharacterGlyphs&, const GlyphPlacement&,
                                                      const QTransform&)>& visit);

private:
    NameColumn characters(const QString& text, bool vertical);
    const CharacterGlyphs& glyphsFor(const QString& character, bool vertical);
    CharacterGlyphs shape(const QString& character, bool vertical);
    void openFaces();

    SealTypeface m_face;

    std::unique_ptr<SealFace> m_brush;
    std::unique_ptr<SealFace> m_mincho;
    std::unique_ptr<SealFace> m_variants; // also draws what no other face has
    QHash<QString, CharacterGlyphs> m_shaped;
    QHash<QString, CharacterGlyphs> m_shapedAcross; // for lines across
};
