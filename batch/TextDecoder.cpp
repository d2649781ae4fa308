/*
 * Decodes a byte range into UTF-16 a piece per call to read(). UTF-16 code pages are swapped into
 * host order directly; any other goes through one strict ICU converter kept across calls, so each
 * read resumes where the last stopped.
 */
#include "batch/TextDecoder.h"

#include "batch/CheckCCode.h"

#include <QtEndian>

#include <unicode/ucnv.h>

#include <algorithm>

namespace CheckCCode {

TextDecoder::TextDecoder(Bytes bytes, int32_t codePage, qsizetype start)
    : bytes_(bytes), codePage_(codePage), next_(start) {
    // Without a converter, read() takes the UTF-16 path.
    if (codePage != cpUtf16Le && codePage != cpUtf16Be)
        converter_ = openStrictConverter(codePage);
}

qsizetype TextDecoder::read(char16_t* out, qsizetype capacity) {
    const auto size = static_cast<qsizetype>(bytes_.size());
    if (!converter_) {
        // A trailing odd byte is never decoded: with 5 bytes left and capacity 8, two units are
        // read, next_ moves by 4, and the next call returns 0.
        const qsizetype units = std::min(capacity, (size - next_) / 2);
        const uint8_t* from = bytes_.data() + next_;
        if (codePage_ == cpUtf16Be)
            qFromBigEndian<char16_t>(from, units, out);
        else
            qFromLittleEndian<char16_t>(from, units, out);
        next_ += 2 * units;
        return units;
    }
    const auto* begin = reinterpret_cast<const char*>(bytes_.data());
    const char* source = begin + next_;
    auto* target = reinterpret_cast<UChar*>(out);
    UErrorCode status = U_ZERO_ERROR;
    // U_BUFFER_OVERFLOW_ERROR only means `out` filled up; the next call carries on from `source`.
    ucnv_toUnicode(converter_.get(), &target, target + capacity, &source, begin + size, nullptr,
                   true, &status);
    const qsizetype written = target - reinterpret_cast<UChar*>(out);
    if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
        failAt(bytes_, Flaw{Flaw::Malformed, codePage_, next_, source - begin - next_});
    next_ = source - begin;
    return written;
}

} // namespace CheckCCode
