#pragma once

#include "output/SignImageWriter.h"
#include "seal/SealStyle.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

// inkan from the shell: one seal per name given, or per name of a name list, written as the
// window writes them, with no window and no box.
namespace commandline {

// Exit statuses.
constexpr int Success = 0;
constexpr int Failure = 1; // the list could not be read, or a name was skipped or failed
constexpr int UsageError = 2;
// A run that SIGINT or SIGTERM stopped ends with 128 + the signal's number: 130, 143.

struct Options {
    QStringList names;
    QString listFile; // empty: names are given
    output::ImageFormat format = output::ImageFormat::Png;
    SealStyle style;       // size, resolution, ink and clear paper
    QString outputDir;     // empty: the window's output folder
    bool toStdout = false; // -o -
    bool date = false;
    bool force = false; // a list is written even when its lines do not look like names
    bool help = false;
    bool version = false;
};

// The options of the arguments after the program's name, or the one-line reason why they are
// not a command (an unknown option, a missing value, "-o -" with several names, ...).
struct Parsed {
    std::optional<Options> options;
    QString error;
};
Parsed parseArguments(const QStringList& arguments);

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

// Runs the command for the arguments after the program's name and returns its exit status.
// Needs a QGuiApplication (the seal is drawn with fonts); never shows a window.
int run(const QStringList& arguments, const Streams& streams);

} // namespace commandline
