#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

struct SealDrawing;

namespace output {

// The seal as an SVG file: its characters, oval and date as filled or stroked paths in `ink`,
// nothing on the ground, no picture inside. The file states its size in millimetres,
// `millimetres` high and as wide as the seal in proportion, with a viewBox of a hundredth of a
// millimetre a unit. `title` names it. Throws std::runtime_error when nothing was drawn.
QByteArray encodeSvg(const SealDrawing& seal, QRgb ink, double millimetres,
                     const QString& title = QString());

// The seal as a one-page PDF file whose page is the seal's box, `millimetres` high and as wide
// in proportion (in whole points, as PDF writers lay out pages), drawn as paths as encodeSvg
// draws them. Throws std::runtime_error when nothing was drawn or the file cannot be made.
QByteArray encodePdf(const SealDrawing& seal, QRgb ink, double millimetres,
                     const QString& title = QString());

} // namespace output
