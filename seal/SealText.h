#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealFace.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QColor;
class QImage;
class QRect;
class QTransform;

// Face the name is written in.
inline const QString SealFaceName = QStringLiteral("HGS行書体");

// Writes a name as one column of upright characters, top to bottom, in the
// brush face; characters the brush face lacks or leaves blank come from a
// Mincho face, and variation sequences from the first face that has them.
// Keeps the faces and the shaped characters it has looked up, so reuse one
// writer.
class NameColumnWriter {
public:
    NameColumnWriter();
    ~NameColumnWriter();
    NameColumnWriter(const NameColumnWriter&) = delete;
    NameColumnWriter& operator=(const NameColumnWriter&) = delete;

    // The characters of `name` brought to its normal form, one per
    // user-perceived character; characters that show nothing on their own
    // (a zero-width space, a byte-order mark) take no place.
    NameColumn layout(const QString& name);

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
    const CharacterGlyphs& glyphsFor(const QString& character);
    CharacterGlyphs shape(const QString& character);
    void openFaces();

    std::unique_ptr<SealFace> m_brush;
    std::unique_ptr<SealFace> m_mincho;
    std::unique_ptr<SealFace> m_variants; // also draws what no other face has
    QHash<QString, CharacterGlyphs> m_shaped;
};
