#pragma once

#include "app/CommandStreams.h"

#include <QStringList>

// inkan verify: what a PDF holds, as the program and its readers see it: the seals the program
// put on it (page, place and size, the revision that added them), its signatures (signer, time,
// whether each is valid, and what later revisions added), and its certification.
namespace commandline {

// Runs "inkan verify" with the arguments after "verify": 0 when every signature is valid (or
// there is none), 1 when one is not or the document cannot be read, 2 for a wrong command line.
int runVerify(const QStringList& arguments, const Streams& streams);

} // namespace commandline
