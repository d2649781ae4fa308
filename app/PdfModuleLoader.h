#pragma once

#include "app/PdfModule.h"

#include <QString>
#include <QStringList>

// Finds and loads libinkan_pdf.so (see PdfModule.h) when a command first needs it.
namespace pdfmodule {

// The table of the library's commands, the library loaded on the first call; nothing, with
// `error` set to the reason in words for the user, when it cannot be loaded. A library that could
// not be loaded is looked for again on the next call. For the GUI thread only.
const Commands* commands(QString& error);

// The places the library is looked for, in order: the program's installed library folder
// (<prefix>/lib/.../inkan beside <prefix>/bin) and the folder of the program itself, where the
// build puts it.
QStringList libraryPaths();

// Makes commands() return `linked`, the commands linked into the program itself, without
// loading the library: the tests link the PDF parts in.
void useLinked(const Commands* linked);

} // namespace pdfmodule
