// Linked into a program that holds the PDF parts itself (the tests): its commands are used as
// they are, and libinkan_pdf.so is not loaded.

#include "app/PdfModule.h"
#include "app/PdfModuleLoader.h"

extern "C" const pdfmodule::Commands* inkan_pdf_commands();

namespace {

[[maybe_unused]] const bool linked = (pdfmodule::useLinked(inkan_pdf_commands()), true);

} // namespace
