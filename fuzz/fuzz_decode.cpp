// Decoding any bytes as a loaded file: either an error, or text whose lines all end in CR LF and
// which holds no U+0000.

#include "batch/CheckCCode.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

bool linesEndInCrLf(const QString& text) {
    if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n")))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\0')
            return false;
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (c == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckCCode::LastLineBreak = 0;
    try {
        const QString text = CheckCCode::DecodeText(data, static_cast<qsizetype>(size));
        const bool decoded = CheckCCode::LastCodePage >= 1;
        if (!linesEndInCrLf(text) || CheckCCode::LastLineBreak != (decoded ? 10 : 0) ||
            (!decoded && !text.isEmpty()))
            std::abort();
    } catch (const std::runtime_error&) {
        if (CheckCCode::LastLineBreak != 0)
            std::abort();
    }
    return 0;
}
