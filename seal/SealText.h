#pragma once

#include "seal/SealFace.h"
#include "seal/SealGeometry.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class QPainter;

// Face the name is written in.
inline const QString SealFaceName = QStringLiteral("HGS行書体");

// A name ready to be drawn: one entry per character as a user sees it.
using NameColumn = QList<CharacterGlyphs>;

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

    // Each character cell is `cellHeight` high, full-width characters are
    // exactly `cellHeight` wide, every character is centred on
    // `centreColumn`, the first cell's top is `topRow`, and each character
    // moves the column down by its scaled advance. Uses the painter's pen.
    void draw(QPainter& painter, const NameColumn& column, int cellHeight, int centreColumn,
              int topRow) const;
    void draw(QPainter& painter, const QString& name, int cellHeight, int centreColumn, int topRow);

private:
    const CharacterGlyphs& glyphsFor(const QString& character);
    CharacterGlyphs shape(const QString& character);
    void openFaces();

    std::unique_ptr<SealFace> m_brush;
    std::unique_ptr<SealFace> m_mincho;
    std::unique_ptr<SealFace> m_variants; // also draws what no other face has
    QHash<QString, CharacterGlyphs> m_shaped;
};

// The rows the outlines of `column` take when drawn by NameColumnWriter::draw
// at `cellHeight` from `topRow`, widened by a row for the smoothed edges;
// {0, 0} when nothing draws.
InkRows expectedInk(const NameColumn& column, int cellHeight, int topRow);
