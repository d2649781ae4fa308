#include "batch/CheckCCode.h"

#include "batch/CodePageClassifier.h"
#include "batch/ListFile.h"
#include "batch/ReadError.h"
#include "batch/TextScan.h"
#include "batch/WholeFileDecoder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace CheckCCode {

int32_t LastCodePage = 0;
int32_t LastLineBreak = 0;

namespace {

// Detects the encoding on the first bytes and decodes them all, leaving the line breaks as they
// are. No bytes give no text and the code page 0.
DecodedText decodeBytes(Bytes bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    if (size > MaxListSize)
        fail(QStringLiteral("サイズ %1 バイトが上限の %2 バイトを超えています")
                 .arg(size)
                 .arg(MaxListSize));
    const auto sampleLength = static_cast<int32_t>(std::min<qint64>(size, DetectSampleSize));
    const int32_t verdict = DetectCodePage(bytes.data(), sampleLength);
    LastCodePage = verdict;
    if (bytes.empty())
        return {};
    DecodedText decoded = decodeWholeFile(bytes, verdict);
    LastCodePage = decoded.codePage;
    return decoded;
}

QString withCrLfLineEnds(DecodedText decoded) {
    if (decoded.codePage == cpNotText)
        return {};
    endLinesWithCrLf(decoded.text, decoded.unitsToAdd);
    LastLineBreak = LineBreakCrLf;
    return std::move(decoded.text);
}

} // namespace

int32_t DetectCodePage(const uint8_t* buffer, int32_t length) {
    if (length <= 0)
        return cpNotText;
    LastCodePage = classifyCodePage(buffer, length);
    return LastCodePage;
}

QString DecodeText(const uint8_t* data, qsizetype size) {
    return withCrLfLineEnds(
        decodeBytes(Bytes(data, static_cast<size_t>(std::max<qsizetype>(size, 0)))));
}

QString LoadTextFile(const QString& fileName) {
    QByteArray bytes = readListFile(fileName);
    try {
        DecodedText decoded = decodeBytes(Bytes(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                static_cast<size_t>(bytes.size())));
        // The file's bytes go before the text grows by its line ends.
        bytes = QByteArray();
        return withCrLfLineEnds(std::move(decoded));
    } catch (const std::runtime_error& error) {
        fail(QStringLiteral("ファイル %1 を読み込めません: %2")
                 .arg(fileName, QString::fromUtf8(error.what())));
    }
}

} // namespace CheckCCode
