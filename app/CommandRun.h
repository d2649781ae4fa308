#pragma once

// The command line's run once its arguments are understood: the names given or those of a list,
// drawn and written as the window writes them, with the paths on standard output and the reports
// on standard error.

#include "app/CommandLine.h"

#include <QString>

#include <cstdio>

namespace commandline {

// "inkan", as every report begins.
QString programName();

// Writes text to the stream as UTF-8.
void writeText(std::FILE* stream, const QString& text);

// Puts what was written to `out` through, and tells whether all of it got there (a full disk, a
// closed stream or a closed pipe say otherwise). Sets errno when it did not.
bool flushed(std::FILE* out);

// The report that standard output cannot take what is written, with errno's reason.
QString cannotWriteOut();

// Draws and writes the seals that `options` ask for, and returns the exit status.
int runCommand(const Options& options, const Streams& streams);

} // namespace commandline
