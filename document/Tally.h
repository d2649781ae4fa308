#pragma once

#include "document/PageFrame.h"
#include "document/SealLook.h"

#include <vector>

namespace document {

// How the pages of a document are bound, and so how they lie side by side when it is opened: a
// document bound on the left shows page i on the left of page i + 1, one bound on the right (read
// from right to left) on its right, one bound at the top above it.
enum class Binding { Left, Right, Top };

// The halves of a 契印 at each join of consecutive pages of `frames`: one seal centred on the join,
// as if the two pages lay side by side as `binding` has them, each half clipped to its page. The
// join's middle is halfway along the shorter of the two edges.
std::vector<Stamp> tallyStamps(const std::vector<PageFrame>& frames, Binding binding);

} // namespace document
