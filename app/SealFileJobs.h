#pragma once

#include "batch/SealPipeline.h"
#include "output/SignImageWriter.h"
#include "seal/SealStyle.h"

#include <optional>

// The jobs of the workers that draw a list's seals: each worker draws with a renderer of its
// own and encodes the seal in `style` as a file of `format`, or only draws it when there is no
// format.
batch::SealJobFactory sealFileJobs(std::optional<output::ImageFormat> format, bool dateFlg,
                                   const SealStyle& style = {});
