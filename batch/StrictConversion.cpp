#include "batch/StrictConversion.h"

#include "batch/CheckCCode.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <array>
#include <memory>

namespace CheckCCode {

namespace {

const char* converterName(int32_t codePage) {
    switch (codePage) {
    case cpShiftJis:
        return "windows-31j";
    case cpWindows1252:
        return "windows-1252";
    case cpEucJp:
        return "EUC-JP";
    case cpIso2022Jp:
        return "ISO-2022-JP";
    case cpUtf8:
    case cpUtf8NoMark:
        return "UTF-8";
    default:
        return nullptr;
    }
}

[[noreturn]] void failConversion(int32_t codePage, UErrorCode status) {
    fail(QStringLiteral("%1 からの変換に失敗しました (ICU: %2)")
             .arg(encodingName(codePage), QLatin1StringView(u_errorName(status))));
}

} // namespace

void ConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

Converter openStrictConverter(int32_t codePage) {
    const char* name = converterName(codePage);
    if (name == nullptr)
        fail(QStringLiteral("コードページ %1 の変換器がありません").arg(codePage));
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_SUCCESS(status))
        ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
    if (U_FAILURE(status))
        failConversion(codePage, status);
    return converter;
}

namespace {

// Errors by which a converter says that the bytes are at fault.
bool isByteError(UErrorCode status) {
    return status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND ||
           status == U_TRUNCATED_CHAR_FOUND || status == U_ILLEGAL_ESCAPE_SEQUENCE ||
           status == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

// The flaw at which `converter` stopped with `status`, having consumed the bytes up to
// `consumed`.
Flaw flawAt(UConverter* converter, int32_t codePage, UErrorCode status, qsizetype consumed) {
    if (!isByteError(status))
        failConversion(codePage, status);
    // The converter has consumed the bytes at fault; it can say how many there were.
    char invalid[32];
    int8_t invalidLength = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
    qsizetype length = U_SUCCESS(ignored) ? std::min<qsizetype>(invalidLength, consumed) : 0;
    // Without that, the last byte consumed is the one at fault.
    if (length == 0)
        length = std::min<qsizetype>(consumed, 1);
    return Flaw{status == U_TRUNCATED_CHAR_FOUND ? Flaw::CutShort : Flaw::Malformed, codePage,
                consumed - length, length};
}

// The bytes of the character that gave units[k] of a call that started at `callStart` and ended
// at `callEnd`, from the offsets the call filled in.
Flaw flawOfUnit(const int32_t* offsets, qsizetype count, qsizetype k, qsizetype callStart,
                qsizetype callEnd, int32_t codePage, Flaw::Kind kind) {
    const qsizetype offset = callStart + std::max(offsets[k], 0);
    qsizetype end = callEnd;
    for (qsizetype j = k + 1; j < count; ++j) {
        if (offsets[j] > offsets[k]) {
            end = callStart + offsets[j];
            break;
        }
    }
    return Flaw{kind, codePage, offset, end - offset};
}

constexpr int32_t ChunkUnits = 8192;

// One call's worth of converted text: its code units, the offset (from the call's first byte)
// of the bytes each came from, and the bytes the call started and ended at.
struct Chunk {
    const UChar* units;
    const int32_t* offsets;
    qsizetype count;
    qsizetype callStart;
    qsizetype callEnd;
    UErrorCode status;
};

// Converts the bytes from `from` on in chunks of ChunkUnits code units and hands each chunk to
// `visit`, until visit returns false or the bytes or the converter stop. Returns the converter,
// whose state tells where it stopped.
template <typename Visit>
Converter convertInChunks(int32_t codePage, Bytes bytes, qsizetype from, Visit visit) {
    Converter converter = openStrictConverter(codePage);
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const char* source = begin + from;
    const char* sourceEnd = begin + bytes.size();
    std::array<UChar, ChunkUnits> units;
    std::array<int32_t, ChunkUnits> offsets;
    for (;;) {
        const qsizetype callStart = source - begin;
        UChar* target = units.data();
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(converter.get(), &target, units.data() + ChunkUnits, &source, sourceEnd,
                       offsets.data(), true, &status);
        const Chunk chunk{units.data(), offsets.data(), target - units.data(),
                          callStart,    source - begin, status};
        if (!visit(chunk, converter.get()) || status != U_BUFFER_OVERFLOW_ERROR)
            return converter;
    }
}

} // namespace

Trial trialRead(int32_t codePage, Bytes bytes, qsizetype from, bool foreignIsFlaw) {
    Trial trial;
    convertInChunks(codePage, bytes, from, [&](const Chunk& chunk, UConverter* converter) {
        TextScan& scan = trial.scan;
        const qsizetype produced = scan.scanned;
        const qsizetype nameUnitsBefore = scan.nameUnits;
        const auto* units = reinterpret_cast<const char16_t*>(chunk.units);
        scanUnits(units, chunk.count, scan);
        qsizetype stop = scan.firstNul;
        Flaw::Kind kind = Flaw::Nul;
        const qsizetype foreign = foreignIsFlaw ? firstForeign(scan) : -1;
        if (foreign >= 0 && (stop < 0 || foreign < stop)) {
            stop = foreign;
            kind = foreign == scan.firstPrivateUse ? Flaw::PrivateUse : Flaw::Malformed;
        }
        if (stop >= 0) {
            trial.flaw = flawOfUnit(chunk.offsets, chunk.count, stop - produced, chunk.callStart,
                                    chunk.callEnd, codePage, kind);
            trial.likely =
                nameUnitsBefore + std::count_if(units, units + (stop - produced), isNameUnit);
            return false;
        }
        if (chunk.status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(chunk.status)) {
            trial.flaw = flawAt(converter, codePage, chunk.status, chunk.callEnd);
            trial.likely = scan.nameUnits;
        }
        return true;
    });
    if (!trial.flaw)
        finishScan(trial.scan);
    return trial;
}

} // namespace CheckCCode
