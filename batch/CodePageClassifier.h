#pragma once

// The byte classifier behind DetectCodePage, without its record in LastCodePage, so that the
// loader can also classify a later stretch of a file.

#include <cstdint>

namespace CheckCCode {

// The code page that DetectCodePage names for `length` (at least 1) bytes at `buffer`.
int32_t classifyCodePage(const uint8_t* buffer, int32_t length);

} // namespace CheckCCode
