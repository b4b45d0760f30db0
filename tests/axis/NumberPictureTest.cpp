/*
 * Runs FormatNumberPicture over a table of picture, value, separator and expected text, each row a
 * test of its own, under a process locale with a decimal comma so the text can depend only on the
 * separator passed.
 */
#include "NumberPicture.h"
#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PictureCase {
    const char* picture;
    double value;
    const char* separator;
    const char* text;
};

// The process locale must not matter: the table runs under a locale with a decimal comma.
class NumberPictures : public testing::TestWithParam<PictureCase> {
protected:
    // The member holds the comma locale for the whole of each test.
    CommaLocale locale;
};

TEST_P(NumberPictures, Format) {
    // Without the switched locale a pass would prove nothing.
    ASSERT_TRUE(CommaLocale::Active());
    const PictureCase c = GetParam();
    EXPECT_EQ(FormatNumberPicture(c.picture, c.value, c.separator), c.text)
        << '"' << c.picture << "\" of " << c.value;
}

// Rows show # as an optional digit and 0 as a forced one, rounding that carries (0.999 to 1.00), a
// negative rounding to zero losing its sign, and an empty picture giving the shortest form.
INSTANTIATE_TEST_SUITE_P(
    Table, NumberPictures,
    testing::Values(
        PictureCase{"##0.00", 5, ".", "5.00"}, PictureCase{"##0.00", 123.456, ".", "123.46"},
        PictureCase{"##0.00", 359.95, ".", "359.95"},
        PictureCase{"##0.000", 23.9966666, ".", "23.997"}, PictureCase{"##0.#", 0.5, ".", "0.5"},
        PictureCase{"##0.###", 3, ".", "3"}, PictureCase{"##0.###", 3.1, ".", "3.1"},
        PictureCase{"##0.00", 5, ",", "5,00"}, PictureCase{"##0.##", 5, ".", "5"},
        PictureCase{"000.0", 5, ".", "005.0"}, PictureCase{"000.0", 5, ",", "005,0"},
        PictureCase{"##0.00", 1234.5, ".", "1234.50"}, PictureCase{"##0.00", -1.25, ".", "-1.25"},
        PictureCase{"##0.00", -0.001, ".", "0.00"}, // no "-0.00"
        PictureCase{"##0.00", 0.999, ".", "1.00"}, PictureCase{"0000", 42, ".", "0042"},
        PictureCase{"#.##", 0.5, ".", ".5"}, PictureCase{"#.##", 0, ".", "0"},
        PictureCase{"0.#0", 1.5, ".", "1.50"},
        // literals stay where they are; nothing is lost or crashes
        PictureCase{"##0.00 mm", 5, ".", "5.00 mm"}, PictureCase{"~##0.0", 5, ".", "~5.0"},
        PictureCase{"0.0.0", 5, ".", "5.00."}, PictureCase{"abc", 5, ".", "abc5"},
        PictureCase{"", 2.5, ".", "2.5"}, PictureCase{"", 2.5, ",", "2,5"},
        PictureCase{"##0.00", 1e20, ".", "100000000000000000000.00"},
        PictureCase{"##0.00", NAN, ".", "NAN"}, PictureCase{"##0.00", -INFINITY, ".", "-INF"}));

} // namespace
