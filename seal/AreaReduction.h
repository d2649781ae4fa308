#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// How reduceArea() takes its sums: with the processor's wide vector instructions (AVX2 and FMA)
// when it has them, or in plain C++ everywhere. Both give the same averages; only a value that
// lies exactly half way between two may round either way.
enum class AreaSums { Fastest, Plain };

// Scales the part `box` of a 32-bit picture to `target` by area averaging: each target pixel
// is the mean of the source pixels under it, each weighted by the share of its area that falls
// on the target pixel, every byte of a pixel averaged on its own and rounded to the nearest
// value. Pixels of `box` outside `source` count as white (every byte 255). Works both ways,
// though it is meant for shrinking.
//
// `source` is Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied; the result has the
// same format. An empty box or target gives a null picture.
QImage reduceArea(const QImage& source, const QRect& box, const QSize& target,
                  AreaSums sums = AreaSums::Fastest);
