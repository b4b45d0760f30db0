/*
 * Checks the codec between INI value text and 32-bit and 64-bit integers, booleans and floats,
 * plus a UTF-8 check: each Parse function gives std::nullopt for text it refuses rather than a
 * partial value, and Format output parses back to its value.
 */
#include "IniValueCodec.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Decimal takes one optional sign; hex with 0x, 0X or $ is read as 32 bits, so $FFFFFFFF is -1,
// while decimal outside the int32 range is refused.
TEST(IniValues, IntegersAreThirtyTwoBitsDecimalOrHex) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // 3000000000 − 4294967296 = −1294967296, the int32 with the same bits.
    const Case cases[] = {
        {"100", 100},
        {"-1294967296", -1294967296}, // how 3000000000 is stored
        {"+7", 7},
        {"0x10", 16},
        {"0X1f", 31},
        {"$10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"3000000000", std::nullopt},
        {"$100000000", std::nullopt},
        {"123456789012345678901234567890", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"--5", std::nullopt},
        {"-+5", std::nullopt},
        {"\xFF\xFE", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(IniValues, SixtyFourBitValuesRoundTrip) {
    const std::int64_t values[] = {0, -5, (std::int64_t{1} << 40) + 5,
                                   std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max()};
    for (const std::int64_t v : values)
        EXPECT_EQ(ParseIniInt64(FormatIniInt64(v)), v);
    EXPECT_EQ(FormatIniInt64(-5), "-5");
    // Sixteen hex Fs wrap to -1, while one past the int64 maximum in decimal is refused.
    EXPECT_EQ(ParseIniInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(ParseIniInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseIniInt64("-1294967296"), -1294967296) << "old 32-bit files read the same";
}

TEST(IniValues, BooleansAreIntegers) {
    EXPECT_EQ(FormatIniBool(true), "1");
    EXPECT_EQ(FormatIniBool(false), "0");
    // Any nonzero integer is true; words are refused.
    EXPECT_EQ(ParseIniBool("8"), true);
    EXPECT_EQ(ParseIniBool("0"), false);
    EXPECT_EQ(ParseIniBool("true"), std::nullopt);
}

TEST(IniValues, FloatsUseTheLocaleSeparatorAndAcceptPlainDecimals) {
    EXPECT_EQ(FormatIniFloat(12.5, ','), "12,5");
    EXPECT_EQ(FormatIniFloat(12.5, '.'), "12.5");
    // Fifteen significant digits are written, and zero as a bare 0.
    EXPECT_EQ(FormatIniFloat(1.0 / 3.0, '.'), "0.333333333333333");
    EXPECT_EQ(FormatIniFloat(0.0, ','), "0");
    struct Case {
        const char* text;
        char separator;
        std::optional<double> value;
    };
    // Both the given separator and a point are accepted, but a comma isn't when the separator is a
    // point.
    const Case cases[] = {
        {"12,5", ',', 12.5},
        {"12.5", ',', 12.5},
        {"-0,25", ',', -0.25},
        {"12,5", '.', std::nullopt},
        {"1e+20", '.', 1e20},
        {"1,5E-5", ',', 1.5e-5},
        {"+3", '.', 3.0},
        {"", '.', std::nullopt},
        {"abc", '.', std::nullopt},
        {"nan", '.', std::nullopt},
        {"inf", '.', std::nullopt},
        {"1e999", '.', std::nullopt},
        {"1..5", '.', std::nullopt},
        {"1.5x", '.', std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIniFloat(c.text, c.separator), c.value) << '"' << c.text << '"';
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as fifteen digits don't always give
    // the exact double back.
    for (const double v : {0.1, -123.456789012345, 1e-300, 6.02214076e23})
        EXPECT_DOUBLE_EQ(*ParseIniFloat(FormatIniFloat(v, ','), ','), v);
}

TEST(IniValues, Utf8Validation) {
    EXPECT_TRUE(IsValidUtf8("degree \xC2\xB0 \xE2\x80\x93 \xF0\x9F\x94\xA7"));
    EXPECT_TRUE(IsValidUtf8(""));
    // Each byte string breaks a UTF-8 rule, while the empty string counts as valid.
    for (const char* bad :
         {"\xFF", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "a\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

} // namespace
