#pragma once

#include "platform/Rounding.h"

#include <cstdint>

namespace output {

// Pixels per metre of a resolution in dots per inch, as PNG and BMP files record it.
inline std::uint32_t pixelsPerMetre(int dotsPerInch) {
    return static_cast<std::uint32_t>(roundHalfEven(dotsPerInch / 0.0254));
}

} // namespace output
