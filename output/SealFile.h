#pragma once

#include "output/SignImageWriter.h"
#include "seal/SealStyle.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

class SealRenderer;

namespace output {

// Draws the seal of `name` (with today's date under it when `dateFlg`) in `style` with
// `renderer`, and returns the bytes of its file in `format`: a picture at the style's height
// and resolution, in its ink, with clear paper in a PNG when the style asks for it; or the
// outlines of an SVG or PDF file at the style's physical height (12 mm when it gives none).
// With the default style a picture format gives the bytes the window has always written.
// The date is `today`'s, written for `locale`. Throws ZeroDivide when the name draws nothing,
// std::runtime_error as the encoders do.
QByteArray drawSealFile(SealRenderer& renderer, const QString& name, bool dateFlg,
                        ImageFormat format, const SealStyle& style,
                        const QDate& today = QDate::currentDate(),
                        const QLocale& locale = QLocale::system());

} // namespace output
