/*
 * Checks the frame helpers on their own: Crc8 against fixed answers, BuildReply's byte layout, and
 * RequestReader, which takes one byte per Feed and returns a request only when one completes.
 */
#include "SimFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sim {
namespace {

TEST(SimFrames, Crc8KnownAnswers) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc8(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xF4);
    const Bytes header{0x02, 0x00, 0x00};
    EXPECT_EQ(Crc8(header.data(), header.size()), 0xD6);
    // An empty range yields 0, and nullptr with length 0 is accepted.
    EXPECT_EQ(Crc8(nullptr, 0), 0x00);
}

TEST(SimFrames, ReplyFrameLayout) {
    EXPECT_EQ(BuildReply(0x02, 0, {}), (Bytes{0x24, 0x02, 0x00, 0x00, 0xD6}));
    const Bytes frame = BuildReply(0x16, 0, {0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(frame, (Bytes{0x24, 0x16, 0x00, 0x09, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0x9E}));
}

std::vector<Request> FeedAll(RequestReader& reader, const Bytes& bytes) {
    std::vector<Request> out;
    for (const std::uint8_t b : bytes)
        if (auto r = reader.Feed(b))
            out.push_back(*r);
    return out;
}

TEST(SimFrames, RequestsFromChunksWithNoiseBetween) {
    RequestReader reader;
    // garbage, a poll split across two chunks, then set-zero of axis 2 glued to it
    EXPECT_TRUE(FeedAll(reader, {0x00, 0xEF, 0x24, 0x01}).empty());
    // This chunk finishes the poll and holds a whole set-zero, so one call returns both requests
    // in order.
    const auto requests = FeedAll(reader, {0x00, 0xEF, 0x24, 0x02, 0x01, 0x02, 0xEF});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, 0x01);
    EXPECT_TRUE(requests[0].payload.empty());
    EXPECT_EQ(requests[0].raw, (Bytes{0x24, 0x01, 0x00, 0xEF}));
    EXPECT_EQ(requests[1].command, 0x02);
    EXPECT_EQ(requests[1].payload, Bytes{0x02});
    EXPECT_TRUE(requests[1].endByteOk);
}

TEST(SimFrames, WrongEndByteIsReportedAndReadingGoesOn) {
    RequestReader reader;
    // A length of 1 puts 0x00 where the end byte belongs; the frame is still returned, flagged,
    // and reading carries on from the next 0x24.
    const auto requests = FeedAll(reader, {0x24, 0x02, 0x01, 0x00, 0x00, 0x24, 0x01, 0x00, 0xEF});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].endByteOk);
    EXPECT_TRUE(requests[1].endByteOk);
}

} // namespace
} // namespace sim
