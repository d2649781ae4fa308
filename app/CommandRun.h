#pragma once

// The command line's run once its arguments are understood: the names given or those of a list,
// drawn and written as the window writes them, with the paths on standard output and the reports
// on standard error.

#include "app/CommandLine.h"

namespace commandline {

// Draws and writes the seals that `options` ask for, and returns the exit status.
int runCommand(const Options& options, const Streams& streams);

} // namespace commandline
