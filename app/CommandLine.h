#pragma once

#include "app/CommandStreams.h"
#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

#include <QString>
#include <QStringList>

#include <optional>

// inkan from the shell: one seal per name given, or per name of a name list, written as the
// window writes them, with no window and no box.
namespace commandline {

struct Options {
    QStringList names;
    QString listFile; // empty: names are given
    output::ImageFormat format = output::ImageFormat::Png;
    SealStyle style;       // size, resolution, ink and clear paper
    QString outputDir;     // empty: the window's output folder
    bool toStdout = false; // -o -
    bool force = false;    // a list is written even when its lines do not look like names
    bool help = false;
    bool version = false;
};

// How much of a command line is checked: all of it, or all but what needs the seal's fonts (a
// --top or --title too long for its seal), which can be checked only once a QGuiApplication
// exists. That check comes after every other.
enum class Checks { All, WithoutFonts };

// The options of the arguments after the program's name, or the one-line reason why they are
// not a command (an unknown option, a missing value, "-o -" with several names, ...).
struct Parsed {
    std::optional<Options> options;
    QString error;
};
Parsed parseArguments(const QStringList& arguments, Checks checks = Checks::All);

// Runs the command for the arguments after the program's name and returns its exit status.
// Needs a QGuiApplication (the seal is drawn with fonts), unless `checks` says the fonts are not
// to be used; never shows a window.
int run(const QStringList& arguments, const Streams& streams, Checks checks = Checks::All);

// What the command line answers before there is any application object, loading neither the
// window system's plugin nor the fonts: --help, --version (of both commands) and a command line
// that is wrong for a reason other than a text too long for its seal. Returns the exit status
// when it has answered; nothing when the command is to be run(), once a QGuiApplication exists.
std::optional<int> answerBeforeStart(const QStringList& arguments, const Streams& streams);

} // namespace commandline
