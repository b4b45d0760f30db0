/*
 * Checks the rounding helpers: half-even rounding, range-checked conversions to 64- and 32-bit
 * integers that throw ERangeError carrying the caller's name for the value, and 64-bit addition
 * and difference that wrap instead of overflowing.
 */
#include "Rounding.h"
#include "AxisErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    };
    // 1.4999999 and 1.5000001 show that only exact halves go to the even neighbour; -0.2 rounds to
    // 0.
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{-3.5, -4}, Case{0.5, 0},
                         Case{1.4999999, 1}, Case{1.5000001, 2}, Case{-0.2, 0}, Case{7.0, 7}})
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Rounding, ConversionsFailOutsideTheTarget) {
    // -2^63 is exactly representable and in range; +2^63 is one past the largest int64.
    EXPECT_EQ(RoundToInt64(-9223372036854775808.0, "x"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(RoundToInt64(9223372036854775808.0, "x"), ERangeError);
    EXPECT_THROW(RoundToInt64(std::nan(""), "x"), ERangeError);
    EXPECT_THROW(RoundToInt64(-INFINITY, "x"), ERangeError);
    EXPECT_EQ(RoundToInt32(2147483647.4, "x"), 2147483647);
    // 2147483647.5 is a half whose even neighbour is 2147483648, one past the int32 maximum, so it
    // throws, while .4 rounds down and fits.
    EXPECT_THROW(RoundToInt32(2147483647.5, "x"), ERangeError);
    try {
        RoundToInt32(1e10, "Divider position");
        FAIL();
    } catch (const ERangeError& e) {
        // The message is the name passed in followed by " out of range".
        EXPECT_STREQ(e.what(), "Divider position out of range");
    }
}

TEST(Rounding, SixtyFourBitArithmeticNeverOverflows) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(WrappingAdd64(max, 1), min);
    EXPECT_EQ(WrappingAdd64(-5, 3), -2);
    EXPECT_EQ(DifferenceAsDouble(7300, 100), 7200.0);
    // max - min is 2^64 - 1, which no int64 can hold, so the difference comes back as a double.
    EXPECT_EQ(DifferenceAsDouble(max, min), 18446744073709551615.0);
}

} // namespace
