#include "seal/AreaSumKernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define INKAN_AREA_AVX2 1
#endif

namespace area {

AxisWeights::AxisWeights(int source, int target) : first(std::size_t(target)) {
    // Target pixel t starts at t × source units, inside source pixel (t × source) ÷ target
    // and `into` units into it; both are carried from one target pixel to the next.
    std::vector<int> into(std::size_t(target) + 1);
    int pixel = 0;
    qint64 offset = 0;
    for (int t = 0; t <= target; ++t) {
        if (t < target)
            first[std::size_t(t)] = pixel;
        into[std::size_t(t)] = int(offset);
        offset += source;
        pixel += int(offset / target);
        offset %= target;
    }
    for (int t = 0; t < target; ++t) {
        // The last source pixel under t holds the unit before t + 1 starts.
        const int last = first[std::size_t(t)] + int((into[std::size_t(t)] + source - 1) / target);
        span = std::max(span, last - first[std::size_t(t)] + 1);
    }
    weight.assign(std::size_t(target) * std::size_t(span), 0);
    for (int t = 0; t < target; ++t) {
        // Walk through the target pixel's `source` units, source pixel by source pixel.
        int* w = weight.data() + std::size_t(t) * std::size_t(span);
        int left = source;
        int room = target - into[std::size_t(t)];
        for (int k = 0; k < span && left > 0; ++k) {
            w[k] = std::min(left, room);
            left -= w[k];
            room = target;
        }
    }
    weightD.assign(weight.cbegin(), weight.cend());
}

namespace {

void addRowPairPlain(qint32* sums, const uchar* a, int weightA, const uchar* b, int weightB,
                     std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += weightA * a[i] + weightB * b[i];
}

void reduceRowPlain(const qint32* columnSums, const AxisWeights& across, double scale, uchar* out) {
    for (int x = 0; x < int(across.first.size()); ++x) {
        const qint32* column = columnSums + std::size_t(across.first[std::size_t(x)]) * Channels;
        const double* weight = across.weightsD(x);
        double sum[Channels] = {};
        for (int k = 0; k < across.span; ++k, column += Channels) {
            for (int c = 0; c < Channels; ++c)
                sum[c] += weight[k] * column[c];
        }
        for (int c = 0; c < Channels; ++c)
            out[std::size_t(x) * Channels + std::size_t(c)] = uchar(int(sum[c] * scale + 0.5));
    }
}

constexpr Kernels PlainKernels{addRowPairPlain, reduceRowPlain};

#ifdef INKAN_AREA_AVX2

// Two rows at a time, so that each pair of products is one multiply-add of 16-bit numbers into
// 32 bits, sixteen bytes of each row at a time.
__attribute__((target("avx2,fma"))) void addRowPairAvx2(qint32* sums, const uchar* a, int weightA,
                                                        const uchar* b, int weightB,
                                                        std::size_t count) {
    std::size_t i = 0;
    if (weightA <= INT16_MAX && weightB <= INT16_MAX) {
        const __m256i weights = _mm256_set1_epi32(int(quint32(weightA) | (quint32(weightB) << 16)));
        for (; i + 16 <= count; i += 16) {
            const __m128i fromA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i fromB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            // Byte k of a beside byte k of b, widened to 16 bits.
            const __m256i low = _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(fromA, fromB));
            const __m256i high = _mm256_cvtepu8_epi16(_mm_unpackhi_epi8(fromA, fromB));
            auto* to = reinterpret_cast<__m256i*>(sums + i);
            _mm256_storeu_si256(
                to, _mm256_add_epi32(_mm256_loadu_si256(to), _mm256_madd_epi16(low, weights)));
            _mm256_storeu_si256(to + 1, _mm256_add_epi32(_mm256_loadu_si256(to + 1),
                                                         _mm256_madd_epi16(high, weights)));
        }
    }
    for (; i < count; ++i)
        sums[i] += weightA * a[i] + weightB * b[i];
}

// The sum of one target pixel's four bytes, as four doubles, over `span` source pixels.
__attribute__((target("avx2,fma"))) inline __m256d pixelSum(const qint32* column,
                                                            const double* weight, int span) {
    __m256d sum = _mm256_setzero_pd();
    for (int k = 0; k < span; ++k) {
        const __m128i sums =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(column + k * Channels));
        sum = _mm256_fmadd_pd(_mm256_cvtepi32_pd(sums), _mm256_broadcast_sd(weight + k), sum);
    }
    return sum;
}

// The four averages of a sum: the sum times `factor`, rounded.
__attribute__((target("avx2,fma"))) inline __m128i average(__m256d sum, __m256d factor) {
    return _mm256_cvttpd_epi32(_mm256_fmadd_pd(sum, factor, _mm256_set1_pd(0.5)));
}

// The four bytes of a pixel as four doubles at once, two target pixels side by side. `Span` is
// the number of weights of every target pixel, or 0 when it is not known until run time.
template <int Span>
__attribute__((target("avx2,fma"))) inline void
reduceRowAvx2Spans(const qint32* columnSums, const AxisWeights& across, double scale, uchar* out) {
    const __m256d factor = _mm256_set1_pd(scale);
    const int width = int(across.first.size());
    const int span = Span > 0 ? Span : across.span;
    const int* first = across.first.data();
    const double* weight = across.weightD.data();
    int x = 0;
    for (; x + 2 <= width; x += 2, weight += 2 * span) {
        const __m256d left = pixelSum(columnSums + std::size_t(first[x]) * Channels, weight, span);
        const __m256d right =
            pixelSum(columnSums + std::size_t(first[x + 1]) * Channels, weight + span, span);
        const __m128i words = _mm_packs_epi32(average(left, factor), average(right, factor));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + std::size_t(x) * Channels),
                         _mm_packus_epi16(words, words));
    }
    if (x < width) {
        const __m256d last = pixelSum(columnSums + std::size_t(first[x]) * Channels, weight, span);
        const __m128i words = _mm_packs_epi32(average(last, factor), average(last, factor));
        const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + std::size_t(x) * Channels, &bytes, Channels);
    }
}

// With the loop over the weights unrolled for the spans of usual reductions.
__attribute__((target("avx2,fma"))) void
reduceRowAvx2(const qint32* columnSums, const AxisWeights& across, double scale, uchar* out) {
    switch (across.span) {
    case 2:
        return reduceRowAvx2Spans<2>(columnSums, across, scale, out);
    case 3:
        return reduceRowAvx2Spans<3>(columnSums, across, scale, out);
    case 4:
        return reduceRowAvx2Spans<4>(columnSums, across, scale, out);
    case 5:
        return reduceRowAvx2Spans<5>(columnSums, across, scale, out);
    case 6:
        return reduceRowAvx2Spans<6>(columnSums, across, scale, out);
    default:
        return reduceRowAvx2Spans<0>(columnSums, across, scale, out);
    }
}

constexpr Kernels Avx2Kernels{addRowPairAvx2, reduceRowAvx2};

#endif

} // namespace

const Kernels& kernelsFor(AreaSums sums) {
#ifdef INKAN_AREA_AVX2
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (sums == AreaSums::Fastest && wide)
        return Avx2Kernels;
#else
    Q_UNUSED(sums);
#endif
    return PlainKernels;
}

} // namespace area
