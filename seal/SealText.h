#pragma once

#include <QFont>
#include <QString>

class QPainter;

// Face the name is written in.
inline const QString SealFaceName = QStringLiteral("HGS行書体");

// Writes `name` as one column of upright characters, top to bottom. Each
// character cell is `cellHeight` high, full-width characters are exactly
// `cellHeight` wide, every character is centred on `centreColumn`, the first
// cell's top is `topRow`, and each character moves the column down by its
// (scaled) advance. Uses the painter's pen colour.
void drawNameColumn(QPainter& painter, const QString& name, int cellHeight, int centreColumn,
                    int topRow);
