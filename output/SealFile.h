#pragma once

#include "output/FileWriter.h"
#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

class SealRenderer;

namespace output {

// Draws the seal of `name` in `style` (with today's date under a 認印 when its design is dated)
// with `renderer`, and returns the bytes of its file in `format`: a picture at the style's height
// and resolution, in its ink, with clear paper in a PNG when the style asks for it; or the
// outlines of an SVG or PDF file at the style's physical height (the kind's usual size when it
// gives none: 12 mm for 認印, 18 mm for 日付印 and 丸印, 21 mm for 角印).
// With the default style a picture format gives the bytes the window has always written.
// The date is `today`'s, written for `locale`. Throws NothingDrawn when the name draws nothing,
// std::runtime_error as the encoders do.
QByteArray drawSealFile(SealRenderer& renderer, const QString& name, ImageFormat format,
                        const SealStyle& style, const QDate& today = QDate::currentDate(),
                        const QLocale& locale = QLocale::system());

// Writes `bytes`, the file of the seal of `name` in `format`, into `dir` as "印鑑_" + name + "." +
// the format's extension (the kind's prefix in place of 印鑑 for the other kinds), replacing an
// existing file, and returns its path, which is on disk by then. Throws std::runtime_error
// naming the full path and the reason when the file cannot be created or written, a name with a
// refused character included; nothing is written then, and an existing file stays as it was.
QString saveSealFile(const QByteArray& bytes, const QString& dir, const QString& name,
                     ImageFormat format, SealKind kind = SealKind::Mitome,
                     const WriteFunction& write = {});

} // namespace output
