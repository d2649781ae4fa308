#pragma once

#include "platform/Rounding.h"

// A name that draws nothing at all (characters without ink, such as a braille blank, or none):
// it gives no seal. It is told apart from any other failure, a division by zero of a real fault
// among them; its words are those the seal's scaling has always given, since a seal without
// height cannot be scaled ("0 による浮動小数点数除算").
class NothingDrawn : public ZeroDivide {
public:
    NothingDrawn() = default;
};
