#pragma once

#include "app/CommandStreams.h"
#include "document/SealLook.h"

#include <QStringList>

#include <cstddef>

class Dialogs;
class QWidget;

// What the program does with PDF documents lives in a library of its own, libinkan_pdf.so, which
// the program loads the first time a document is stamped, shown or verified: the libraries that
// read, draw and sign PDFs (qpdf, Poppler, NSS, OpenSSL and theirs) come with it, so that the
// program starts without them. The library hands the program this table of its commands. No
// exception leaves them: each reports its failures as the command line or the window does.
namespace pdfmodule {

// What a command answers when the command line is to be run once the application object exists.
constexpr int NotAnswered = -1;

struct Commands {
    // The program's version the library was made with, and the size of this table: the program
    // uses no library of another version.
    const char* version = nullptr;
    std::size_t size = 0;
    // "inkan stamp", the arguments after "stamp", before the application object: the exit status
    // when the command line is answered (--help, a wrong command line), NotAnswered when it is to
    // be run.
    int (*answerStamp)(const QStringList& arguments, const commandline::Streams& streams) = nullptr;
    // "inkan stamp" and "inkan verify", with the arguments after the command: the exit status.
    int (*stamp)(const QStringList& arguments, const commandline::Streams& streams) = nullptr;
    int (*verify)(const QStringList& arguments, const commandline::Streams& streams) = nullptr;
    // 文書に押印 for the documents `paths` and the seal `look`, as a modal window over `parent`,
    // until the user closes it. The documents that cannot be stamped are named in an error box;
    // when none can, the window does not open. `stopSignal` tells the signal that asked the
    // program to stop (or 0): a copy being written when one comes is given up.
    void (*openStampWindow)(Dialogs& dialogs, const QStringList& paths,
                            const document::SealLook& look, QWidget* parent,
                            int (*stopSignal)()) = nullptr;
};

// The name of the function the library exports, of type EntryPoint, that returns its table.
constexpr const char* EntryPointName = "inkan_pdf_commands";
using EntryPoint = const Commands* (*)();

} // namespace pdfmodule
