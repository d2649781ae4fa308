#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>

struct SealDrawing;

namespace output {

// The seal as an SVG file: its characters, oval and date as filled or stroked paths in `ink`,
// nothing on the ground, no picture inside. The file states its size in millimetres,
// `millimetres` high and as wide as the seal in proportion, with a viewBox of a hundredth of a
// millimetre a unit. `title` names it, escaped for XML. Throws std::runtime_error when nothing
// was drawn or `millimetres` is below SealStyle::LeastVectorMillimetres.
QByteArray encodeSvg(const SealDrawing& seal, QRgb ink, double millimetres,
                     const QString& title = QString());

// The seal as a one-page PDF file whose page is the seal's box, `millimetres` high and as wide
// in proportion, drawn as paths as encodeSvg draws them; `title` is its document title. Throws
// std::runtime_error when nothing was drawn, `millimetres` is below
// SealStyle::LeastVectorMillimetres or the file cannot be made.
QByteArray encodePdf(const SealDrawing& seal, QRgb ink, double millimetres,
                     const QString& title = QString());

} // namespace output
