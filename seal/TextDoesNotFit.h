#pragma once

#include <stdexcept>

// A seal's text that cannot be drawn in it at all: too many characters for the seal's layout,
// or characters too small to read at the picture's size.
class TextDoesNotFit : public std::runtime_error {
public:
    TextDoesNotFit() : std::runtime_error("文字が多すぎて印影に収まりません") {}
};
