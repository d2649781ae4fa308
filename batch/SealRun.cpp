#include "batch/SealRun.h"

#include "batch/SealFileBatch.h"
#include "batch/SealFileJobs.h"
#include "seal/NothingDrawn.h"
#include "seal/TextDoesNotFit.h"

#include <exception>

namespace batch {

namespace {

// Puts the files added so far on disk, stopping the batch there or finishing it; what cannot
// be written is reported.
void endFiles(SealFileBatch& files, bool stopping, SealRunReport& report) {
    try {
        if (stopping)
            files.stop();
        else
            files.finish();
    } catch (const SealWriteError& error) {
        report.writeFailed(error);
    }
}

} // namespace

SealRunSetup SealRunSetup::files(const QString& dir, output::ImageFormat format,
                                 const SealStyle& style) {
    return {dir, format, style.design.kind, sealFileJobs(format, style),
            sealDrawingBytes(format, style)};
}

SealRunResult runSeals(const SealRunSetup& setup, const NameSource& names, qsizetype total,
                       SealRunReport& report) {
    SealRunResult result;
    SealFileBatch files(setup.dir, setup.format, setup.kind);
    files.setOnWritten([&report](const QStringList& paths) { report.written(paths); });
    {
        // Drawn on every core, written in the list's order here.
        SealPipeline seals(setup.jobs, names, 0, setup.sealBytes);
        DrawnSeal seal;
        for (; result.handled < total; ++result.handled) {
            if (!report.goOn(result.handled)) {
                result.stopped = true;
                break;
            }
            if (!seals.next(seal))
                break;
            const NameLine& line = seal.line;
            bool goesOn = true;
            try {
                files.add(line, seal.file());
            } catch (const SealWriteError& error) {
                goesOn = report.writeFailed(error);
            } catch (const NothingDrawn&) {
                report.nothingDrawn(line);
            } catch (const TextDoesNotFit& error) {
                report.doesNotFit(line, QString::fromUtf8(error.what()));
            } catch (const std::exception& error) {
                goesOn = report.drawFailed(line, QString::fromUtf8(error.what()));
            }
            if (!goesOn) {
                ++result.handled;
                result.stopped = true;
                break;
            }
        }
    }
    // A stop keeps every file written whole: they are put on disk like a group's.
    endFiles(files, result.stopped, report);
    result.written = files.written();
    return result;
}

} // namespace batch
