/*
 * Rounds halves to even by hand and converts rounded doubles to integers only after a range check.
 * It computes 64-bit wrap-around and differences through unsigned or checked arithmetic.
 */
#include "Rounding.h"

#include "AxisErrors.h"

#include <cmath>

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5)
        return lower + 1.0;
    if (fraction < 0.5)
        return lower;
    // Exactly half: 2.5 has lower 2, which is even, so it gives 2; 3.5 has lower 3, so it gives 4.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::int64_t RoundToInt64(double value, const std::string& what) {
    const double rounded = RoundHalfEven(value);
    // 2^63 is exactly representable; every double below it converts without overflow.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw ERangeError(what);
    return static_cast<std::int64_t>(rounded);
}

std::int32_t RoundToInt32(double value, const std::string& what) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw ERangeError(what);
    return static_cast<std::int32_t>(rounded);
}

std::int64_t WrappingAdd64(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

double DifferenceAsDouble(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return static_cast<double>(difference);
    // On overflow each side is converted first, so the result is rounded but finite.
    return static_cast<double>(a) - static_cast<double>(b);
}
