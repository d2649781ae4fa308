// Detection on any bytes: reads only the given length and always names one of the ten numbers.

#include "batch/CheckCCode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto length =
        static_cast<int32_t>(std::min<size_t>(size, std::numeric_limits<int32_t>::max()));
    CheckCCode::LastCodePage = -1;
    const int32_t codePage = CheckCCode::DetectCodePage(data, length);

    bool known = false;
    for (int32_t value : {0, 2, 932, 1200, 1201, 1252, 20932, 50220, 65001, 65002})
        known = known || codePage == value;
    if (!known || CheckCCode::LastCodePage != (length == 0 ? -1 : codePage))
        std::abort();
    return 0;
}
