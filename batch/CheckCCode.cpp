/*
 * Reads list files and byte buffers as text. The code page is guessed from the first
 * DetectSampleSize bytes, then confirmed over all of them by confirmEncoding. The bytes are then
 * decoded with every line break made CR LF. LastCodePage and LastLineBreak are shared state that
 * each call overwrites, so they describe only the latest detection or decoding.
 */
#include "batch/CheckCCode.h"

#include "batch/CodePageClassifier.h"
#include "batch/ListFile.h"
#include "batch/ReadError.h"
#include "batch/TextDecoder.h"
#include "batch/TextScan.h"
#include "batch/WholeFileDecoder.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace CheckCCode {

// Set by DetectCodePage and by every confirmation or decoding here.
int32_t LastCodePage = 0;
int32_t LastLineBreak = 0;

namespace {

// Detects the encoding on the first bytes and confirms it on all of them. No bytes give the code
// page 0.
TextEncoding confirmBytes(Bytes bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    // The size limit is checked before any detection runs.
    if (size > MaxListSize)
        fail(QStringLiteral("サイズ %1 バイトが上限の %2 バイトを超えています")
                 .arg(size)
                 .arg(MaxListSize));
    const auto sampleLength = static_cast<int32_t>(std::min<qint64>(size, DetectSampleSize));
    LastCodePage = DetectCodePage(bytes.data(), sampleLength);
    const TextEncoding encoding = confirmEncoding(bytes, LastCodePage);
    // This replaces the guess that DetectCodePage left in LastCodePage with the confirmed page,
    // which can differ from it.
    LastCodePage = encoding.codePage;
    return encoding;
}

// The whole text, with every line ended by CR LF.
QString decodeAll(Bytes bytes, const TextEncoding& encoding) {
    // Bytes judged not to be text give an empty string.
    if (encoding.codePage == cpNotText)
        return {};
    // No encoding read here gives more code units than bytes.
    QString text(static_cast<qsizetype>(bytes.size()) - encoding.start, Qt::Uninitialized);
    TextDecoder decoder(bytes, encoding.codePage, encoding.start);
    auto* units = reinterpret_cast<char16_t*>(text.data());
    qsizetype filled = 0;
    // Reading stops when read returns 0.
    while (const qsizetype got = decoder.read(units + filled, text.size() - filled))
        filled += got;
    text.resize(filled);
    endLinesWithCrLf(text, scanText(text).unitsToAdd);
    LastLineBreak = LineBreakCrLf;
    return text;
}

} // namespace

int32_t DetectCodePage(const uint8_t* buffer, int32_t length) {
    if (length <= 0)
        return cpNotText;
    LastCodePage = classifyCodePage(buffer, length);
    return LastCodePage;
}

QString DecodeText(const uint8_t* data, qsizetype size) {
    // A negative size is read as no bytes, which gives the code page for no text.
    const Bytes bytes(data, static_cast<size_t>(std::max<qsizetype>(size, 0)));
    return decodeAll(bytes, confirmBytes(bytes));
}

ListBytes ReadTextFile(const QString& fileName) {
    ListBytes list;
    list.bytes = readListFile(fileName);
    try {
        const TextEncoding encoding =
            confirmBytes(Bytes(reinterpret_cast<const uint8_t*>(list.bytes.constData()),
                               static_cast<size_t>(list.bytes.size())));
        list.codePage = encoding.codePage;
        list.start = encoding.start;
    } catch (const std::runtime_error& error) {
        // The error is raised again with the file's name in front of the reason.
        fail(QStringLiteral("ファイル %1 を読み込めません: %2")
                 .arg(fileName, QString::fromUtf8(error.what())));
    }
    return list;
}

QString LoadTextFile(const QString& fileName) {
    // The code page and start found by ReadTextFile are reused, so the bytes are classified only
    // once.
    const ListBytes list = ReadTextFile(fileName);
    return decodeAll(Bytes(reinterpret_cast<const uint8_t*>(list.bytes.constData()),
                           static_cast<size_t>(list.bytes.size())),
                     {list.codePage, list.start});
}

} // namespace CheckCCode
