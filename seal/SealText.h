#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QPainter;

// Face the name is written in.
inline const QString SealFaceName = QStringLiteral("HGS行書体");

// Writes a name as one column of upright characters, top to bottom, in the
// brush face; characters the brush face lacks or leaves blank come from a
// Mincho face. Keeps the faces it has looked up, so reuse one writer.
class NameColumnWriter {
public:
    NameColumnWriter();
    ~NameColumnWriter();
    NameColumnWriter(const NameColumnWriter&) = delete;
    NameColumnWriter& operator=(const NameColumnWriter&) = delete;

    // Each character cell is `cellHeight` high, full-width characters are
    // exactly `cellHeight` wide, every character is centred on
    // `centreColumn`, the first cell's top is `topRow`, and each character
    // moves the column down by its scaled advance. Uses the painter's pen.
    void draw(QPainter& painter, const QString& name, int cellHeight, int centreColumn, int topRow);

private:
    struct Face;
    const Face* faceFor(const QString& character);

    std::unique_ptr<Face> m_brush;
    std::unique_ptr<Face> m_fallback;
    QHash<QString, bool> m_brushDraws;
};
