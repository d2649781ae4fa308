#pragma once

#include "seal/SealGeometry.h"

class QImage;

// The rows of a full-size drawing that hold the name's ink: every pixel that
// is not pure white and lies clear of the oval drawn just inside `box`.
InkRows nameInk(const QImage& working, const SealBox& box);
