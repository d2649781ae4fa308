#pragma once

// What both commands of the command line share: their exit statuses, the streams they write to
// and how they write there.

#include <QString>

#include <cstdio>

namespace commandline {

// Exit statuses.
constexpr int Success = 0;
constexpr int Failure = 1; // the list could not be read, or a name was skipped or failed
constexpr int UsageError = 2;
// A run that SIGINT or SIGTERM stopped ends with 128 + the signal's number: 130, 143.

// Where the command writes: standard output for the written paths (or the image bytes), standard
// error for the reports; `progress` for the one progress line that updates in place, which the
// caller turns on when standard error is a terminal.
struct Streams {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    bool progress = false;
};

// Puts /dev/null in the place of a standard stream that the shell closed (inkan ... >&-), so that
// no file the command opens takes its number and gets the command's output. Standard output is
// opened for reading only: writing to it fails, as writing to the closed stream would. Call
// before anything opens a file.
void reserveStandardStreams();

// "inkan", as every report begins.
QString programName();

// Writes text to the stream as UTF-8.
void writeText(std::FILE* stream, const QString& text);

// Puts what was written to `out` through, and tells whether all of it got there (a full disk, a
// closed stream or a closed pipe say otherwise). Sets errno when it did not.
bool flushed(std::FILE* out);

// The report that standard output cannot take what is written, with errno's reason.
QString cannotWriteOut();

} // namespace commandline
