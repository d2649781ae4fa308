#pragma once

// The sums of the area-averaging reduction (see AreaReduction.h), one axis at a time.

#include "seal/AreaReduction.h"

#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace area {

// Bytes of a pixel, each averaged on its own.
inline constexpr int Channels = 4;

// The source pixels under each target pixel along one axis, with their weights. Lengths are
// counted in units of 1 / (source size × target size) of the axis: a source pixel is `target`
// units long and a target pixel `source` units, so every overlap is a whole number and the
// weights of one target pixel add up to the source size. Every target pixel has as many weights
// as the one under which most source pixels lie, the last ones 0 where it has fewer, so that
// loops over them always run alike.
struct AxisWeights {
    std::vector<int> first;      // the first source pixel under each target pixel
    std::vector<int> weight;     // `span` overlaps per target pixel, source pixel by source pixel
    std::vector<double> weightD; // the same as doubles
    int span = 0;

    AxisWeights(int source, int target);

    const int* weights(int t) const { return weight.data() + std::size_t(t) * std::size_t(span); }
    const double* weightsD(int t) const {
        return weightD.data() + std::size_t(t) * std::size_t(span);
    }
};

// The two steps of the reduction. Rows of column sums are 32-bit: a column sum is at most 255
// times the box's height. The sums of a target pixel are whole numbers far below 2^53, exact
// in doubles, and an average lies at least 1 ÷ (2 × total weight) away from the middle between
// two values unless it lies on it, so multiplying by the reciprocal of the total and rounding
// gives the nearest value, a tie either way.
struct Kernels {
    // Adds `weightA` × each byte of `a` and `weightB` × each byte of `b` to `sums`.
    void (*addRowPair)(qint32* sums, const uchar* a, int weightA, const uchar* b, int weightB,
                       std::size_t count);
    // Sums each byte over the source columns under each target pixel of a row of column sums,
    // which reaches `across.span` pixels past the last column, and writes the averages: the sum
    // times `scale`, rounded.
    void (*reduceRow)(const qint32* columnSums, const AxisWeights& across, double scale,
                      uchar* out);
};

// The kernels that take the sums as `sums` asks.
const Kernels& kernelsFor(AreaSums sums);

} // namespace area
