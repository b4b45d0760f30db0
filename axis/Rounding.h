#pragma once
// Rounding and checked conversions. Converting a double that does not fit the target integer
// is undefined behaviour in C++, so every such conversion in the model goes through here and
// fails with ERangeError instead.

#include <cstdint>
#include <string>

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the FPU mode.
double RoundHalfEven(double value);

// RoundHalfEven into a signed integer; ERangeError naming `what` when it does not fit or is NaN.
std::int64_t RoundToInt64(double value, const std::string& what);
std::int32_t RoundToInt32(double value, const std::string& what);

// a + b and a - b with the two's-complement wrap of 64-bit registers, without undefined behaviour.
std::int64_t WrappingAdd64(std::int64_t a, std::int64_t b);

// a - b as a double; exact whenever the difference is below 2^53 in magnitude, and never
// overflowing for any pair of 64-bit values.
double DifferenceAsDouble(std::int64_t a, std::int64_t b);
