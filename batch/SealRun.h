#pragma once

#include "batch/NameList.h"
#include "batch/SealPipeline.h"
#include "output/ImageFormat.h"
#include "seal/SealDesign.h"
#include "seal/SealStyle.h"

#include <QString>
#include <QStringList>

namespace batch {

class SealWriteError;

// What a run of seals tells the front end that shows it, as the run goes: the window and the
// command line each show it their own way.
class SealRunReport {
public:
    virtual ~SealRunReport() = default;

    // Before each name is taken, with the number of names handled so far: whether the run goes
    // on. The front end shows its progress here and looks whether it was asked to stop.
    virtual bool goOn(qsizetype handled) = 0;
    // The files of a group, once they are on disk, in the order of their names.
    virtual void written(const QStringList& paths) = 0;
    // A name skipped because its seal draws nothing at all (a braille blank).
    virtual void nothingDrawn(const NameLine& line) = 0;
    // A name skipped because it does not fit its kind of seal, and why.
    virtual void doesNotFit(const NameLine& line, const QString& reason) = 0;
    // A name whose seal could not be drawn for another reason: whether the run goes on.
    virtual bool drawFailed(const NameLine& line, const QString& reason) = 0;
    // Files that could not be written, or not confirmed on the disk: whether the run goes on.
    // When the run ends after it, the files written before are put on disk, and what fails then
    // is reported here too.
    virtual bool writeFailed(const SealWriteError& error) = 0;
};

// What the run did.
struct SealRunResult {
    qsizetype handled = 0; // names taken from the source
    qsizetype written = 0; // files put on disk
    bool stopped = false;  // the front end asked to stop, or a failure ended the run
};

// What a run draws and where it writes: the seals of `kind` as files of `format`, made by `jobs`
// (each drawing at most `sealBytes` at once, for the pipeline's budget), into `dir`.
struct SealRunSetup {
    QString dir;
    output::ImageFormat format = output::ImageFormat::Png;
    SealKind kind = SealKind::Mitome;
    SealJobFactory jobs;
    qint64 sealBytes = 0;

    // The run that writes the seals in `style` as files of `format` into `dir`, each worker
    // drawing with a renderer of its own.
    static SealRunSetup files(const QString& dir, output::ImageFormat format,
                              const SealStyle& style);
};

// Draws the seals of the `total` names that `names` gives on every core and writes them, in the
// order of the names, into the setup's folder as the window and the command line write them
// (batch::SealFileBatch): files in groups, each whole or not at all. A stop keeps every file
// written whole and gives the seals still being drawn none.
SealRunResult runSeals(const SealRunSetup& setup, const NameSource& names, qsizetype total,
                       SealRunReport& report);

} // namespace batch
