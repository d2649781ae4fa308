#pragma once

#include "seal/SealStyle.h"
#include "seal/TextDoesNotFit.h"

#include <optional>

class SealRenderer;

// Why a text that the design of `style` adds to the name (a date seal's top text, a round seal's
// title) cannot stand on its seal, whatever the name: drawn with `renderer` as outlines when
// `outlines`, else as a picture style.height pixels high. Nothing when it can. A command can
// refuse such a text before it draws any name.
std::optional<TextDoesNotFit> unfittedDesignText(SealRenderer& renderer, const SealStyle& style,
                                                 bool outlines);
