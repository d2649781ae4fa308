#pragma once

#include <cmath>
#include <stdexcept>

// Every conversion of a double to an integer rounds half to even
// (22.5 -> 22, 23.5 -> 24).
inline int roundHalfEven(double x) {
    // std::nearbyint rounds to even under the default rounding mode; pin the
    // result down without depending on the mode anyone else may have set.
    const double lower = std::floor(x);
    const double diff = x - lower;
    double r;
    if (diff < 0.5)
        r = lower;
    else if (diff > 0.5)
        r = lower + 1.0;
    else
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
    return static_cast<int>(r);
}

// The error of a floating-point division by zero.
class ZeroDivide : public std::domain_error {
public:
    ZeroDivide() : std::domain_error("0 による浮動小数点数除算") {}
};

// Floating-point division that raises ZeroDivide instead of giving an infinity.
inline double divideChecked(double numerator, double denominator) {
    if (denominator == 0.0)
        throw ZeroDivide();
    return numerator / denominator;
}
