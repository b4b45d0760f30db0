// The positions done of a saved division run, written as ranges ("0-7,9") and read back;
// anything a damaged or edited file could hold instead is refused rather than half read.

#include "DivisionRun.h"

#include <gtest/gtest.h>

namespace {

std::vector<bool> Flags(std::uint16_t divider, std::initializer_list<int> done) {
    std::vector<bool> flags(divider, false);
    for (const int p : done)
        flags[static_cast<std::size_t>(p)] = true;
    return flags;
}

TEST(DoneRanges, WrittenAndReadBack) {
    const struct {
        std::vector<bool> done;
        const char* text;
    } cases[] = {{Flags(24, {}), ""},
                 {Flags(24, {0}), "0"},
                 {Flags(24, {0, 1, 2, 3, 4, 5, 6, 7, 9}), "0-7,9"},
                 {Flags(4, {0, 1, 2, 3}), "0-3"},
                 {Flags(24, {1, 2, 5, 22, 23}), "1-2,5,22-23"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DoneRanges(c.done), c.text);
        EXPECT_EQ(ParseDoneRanges(c.text, static_cast<std::uint16_t>(c.done.size())), c.done)
            << c.text;
    }
    EXPECT_EQ(DoneRanges(std::vector<bool>(65535, true)), "0-65534");
}

TEST(DoneRanges, MalformedTextIsRefused) {
    for (const char* text :
         {"24", "-1", "3-1", "1,,2", "1,", ",1", "1-", "a", "1 ", "0x1", "2147483648", "1-2-3"})
        EXPECT_EQ(ParseDoneRanges(text, 24), std::nullopt) << text;
}

} // namespace
