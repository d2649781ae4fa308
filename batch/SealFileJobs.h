#pragma once

#include "batch/SealPipeline.h"
#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

#include <optional>

namespace batch {

// The jobs of the workers that draw a list's seals: each worker draws with a renderer of its
// own and encodes the seal in `style` as a file of `format`, or only draws it when there is no
// format.
SealJobFactory sealFileJobs(std::optional<output::ImageFormat> format, const SealStyle& style = {});

// What drawing one seal in `style` as a file of `format` holds at its most, for the pipeline's
// byte budget: about three pictures no wider than high (the picture, the copy that the ink or the
// encoder makes of it, and the file), as measured at 4,000 pixels; 0 for SVG and PDF, whose
// outlines are drawn from the renderer's own working image.
qint64 sealDrawingBytes(std::optional<output::ImageFormat> format, const SealStyle& style);

} // namespace batch
