/*
 * Tests the simulated board without sockets. Exchange feeds hand-written request bytes through a
 * RequestReader one at a time, hands the first complete request to Board::Handle at a chosen time,
 * and turns the reply back into a frame with BuildReply. The tests compare whole frames or single
 * fields against hand-computed bytes and check the board's state afterwards, covering set-zero,
 * parameters, the poll layout, identity, divider slots, reference runs and the status codes of
 * malformed requests.
 */
#include "SimBoard.h"
#include "SimFrames.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

// Feeds hand-written request bytes to the board and returns its reply frame.
Bytes Exchange(Board& board, const Bytes& request, double now = 0.0) {
    RequestReader reader;
    // Bytes after the first complete request are ignored; a request that never completes fails the
    // test and yields an empty frame.
    for (const std::uint8_t b : request)
        if (auto r = reader.Feed(b)) {
            const Reply reply = board.Handle(*r, now);
            return BuildReply(r->command, reply.status, reply.data);
        }
    ADD_FAILURE() << "incomplete request";
    return {};
}

std::uint8_t StatusOf(const Bytes& frame) {
    return frame.at(2);
}

TEST(SimBoard, SetZeroAnswersWithTheHandComputedFrame) {
    Board board;
    board.SetPosition(0, 5000, 0.0);
    EXPECT_EQ(Exchange(board, {0x24, 0x02, 0x01, 0x00, 0xEF}),
              (Bytes{0x24, 0x02, 0x00, 0x00, 0xD6}));
    EXPECT_EQ(board.Position(0, 0.0), 0);
}

TEST(SimBoard, TransmissionPayloadIsTakenLittleEndian) {
    Board board;
    // Payload length 13 is axis 0 followed by three little-endian four-byte values, e.g. A0 0F 00
    // 00 reads as 0x0FA0 = 4000.
    const Bytes reply = Exchange(board, {0x24, 0x03, 0x0D, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
                                         0x00, 0x00, 0xA0, 0x0F, 0x00, 0x00, 0xEF});
    EXPECT_EQ(reply, (Bytes{0x24, 0x03, 0x00, 0x00, 0xBD}));
    EXPECT_EQ(board.Axis(0).params.numerator, 1u);
    EXPECT_EQ(board.Axis(0).params.denominator, 2u);
    EXPECT_EQ(board.Axis(0).params.resolution, 4000u);
}

TEST(SimBoard, PollReplyCarriesThreeAxisRecordsAndTheControllerFlags) {
    Board board;
    board.SetPosition(0, -2, 0.0);
    board.SetPosition(1, 0x0102030405060708, 0.0);
    board.Axis(1).flags = 0x08;
    board.Axis(1).slot = 9;
    board.Axis(1).params.dividers[9] = 0x1234;
    board.Axis(2).slot = 3;
    board.ControllerFlags() = 0xA5;
    const Bytes f = Exchange(board, {0x24, 0x01, 0x00, 0xEF});
    ASSERT_EQ(f.size(), 48u);
    // The length byte 43 counts three 14-byte axis records plus one controller-flags byte, giving
    // 4 + 43 + 1 = 48 bytes.
    EXPECT_EQ((Bytes{f[0], f[1], f[2], f[3]}), (Bytes{0x24, 0x01, 0x00, 43}));
    // axis 0: position -2, divider 24 (slot 8), flags 0, slot 8, speed 0
    EXPECT_EQ(Bytes(f.begin() + 4, f.begin() + 18),
              (Bytes{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 0x00, 8, 0, 0}));
    // axis 1
    EXPECT_EQ(Bytes(f.begin() + 18, f.begin() + 32),
              (Bytes{0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x34, 0x12, 0x08, 9, 0, 0}));
    // Each record holds an 8-byte position, a 2-byte divider, flags, slot and a 2-byte speed, so
    // axis 2 starts at 32 and its divider at 40.
    EXPECT_EQ(f[32 + 8], 4); // axis 2's divider: slot 3
    EXPECT_EQ(f[32 + 11], 3);
    EXPECT_EQ(f[46], 0xA5);
    // The checksum covers everything after the start byte: command, status, length and the 43 data
    // bytes.
    EXPECT_EQ(f[47], Crc8(f.data() + 1, 46));
}

TEST(SimBoard, ParametersComeBackAsTheyWereSet) {
    Board board;
    Bytes set{0x24, 0x0C, 65, 0x02};
    for (int i = 0; i < 64; ++i)
        set.push_back(static_cast<std::uint8_t>(i + 1));
    set.push_back(0xEF);
    EXPECT_EQ(StatusOf(Exchange(board, set)), 0);
    // Parameter bytes 1..4 read little-endian as 0x04030201, so toneLeft is the record's first
    // field; levels[2].deviation sits at offsets 28..31 and dividers[9] at 62..63.
    EXPECT_EQ(board.Axis(2).params.toneLeft, 0x04030201u);
    EXPECT_EQ(board.Axis(2).params.levels[2].deviation, 0x201F1E1Du);
    EXPECT_EQ(board.Axis(2).params.dividers[9], 0x403F);

    const Bytes get = Exchange(board, {0x24, 0x0B, 0x01, 0x02, 0xEF});
    // 4 header bytes, 65 data bytes and the checksum make 70; the data echoes the axis byte and
    // all 64 parameter bytes.
    ASSERT_EQ(get.size(), 70u);
    EXPECT_EQ(get[3], 65);
    EXPECT_EQ(Bytes(get.begin() + 4, get.begin() + 69), Bytes(set.begin() + 3, set.end() - 1));
}

TEST(SimBoard, DefaultParameterRecordLayout) {
    const Bytes r = EncodeParams(ParamRecord{});
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(Bytes(r.begin(), r.begin() + 8), (Bytes{0xAC, 0x0D, 0, 0, 0xA0, 0x0F, 0, 0}));
    EXPECT_EQ(Bytes(r.begin() + 8, r.begin() + 16), (Bytes{0x58, 0x1B, 0, 0, 0xF4, 0x01, 0, 0}));
    EXPECT_EQ(Bytes(r.begin() + 32, r.begin() + 44),
              (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0x20, 0x1C, 0, 0}));
    // Bytes 60..63 are dividers[8] and dividers[9]; dividers[8] = 24 is the slot-8 divider the
    // poll test reads by default.
    EXPECT_EQ(Bytes(r.begin() + 60, r.end()), (Bytes{24, 0, 100, 0}));
}

TEST(SimBoard, DeviceInformationAndUniqueId) {
    Board board;
    board.Identity().compilationDate = Bytes(22, 'D'); // fills the field, no terminator
    board.Identity().firmwareName = {'F', 0xE9};
    const Bytes info = Exchange(board, {0x24, 0x05, 0x00, 0xEF});
    ASSERT_EQ(info.size(), 44u);
    // The slices give the field sizes: 6 bytes, a 22-byte date, an 11-byte name padded with zeros,
    // then the checksum at 43.
    EXPECT_EQ(Bytes(info.begin() + 4, info.begin() + 10), (Bytes{1, 0, 0, 3, 4, 3}));
    EXPECT_EQ(Bytes(info.begin() + 10, info.begin() + 32), Bytes(22, 'D'));
    EXPECT_EQ(Bytes(info.begin() + 32, info.begin() + 43),
              (Bytes{'F', 0xE9, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    board.Uid() = {0x11223344, 0x55667788, 0x99AABBCC};
    const Bytes uid = Exchange(board, {0x24, 0x12, 0x00, 0xEF});
    ASSERT_EQ(uid.size(), 18u);
    // Each 32-bit word goes out little-endian, followed by one zero byte inside the 13-byte data.
    EXPECT_EQ(Bytes(uid.begin() + 4, uid.begin() + 17),
              (Bytes{0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99, 0}));
}

TEST(SimBoard, DividerSlotsMoveWithWrap) {
    Board board;
    board.Axis(1).slot = 9;
    // Command 0x06 on axis 1 moves slot 9 on to 0, so the slots wrap after 9; 0x07 moves back from
    // 0 to 9.
    Exchange(board, {0x24, 0x06, 0x01, 0x01, 0xEF});
    EXPECT_EQ(board.Axis(1).slot, 0);
    Exchange(board, {0x24, 0x07, 0x01, 0x01, 0xEF});
    EXPECT_EQ(board.Axis(1).slot, 9);
    Exchange(board, {0x24, 0x09, 0x03, 0x01, 0x2C, 0x01, 0xEF}); // custom divider 300
    EXPECT_EQ(board.CurrentDivider(1), 300);
    Exchange(board, {0x24, 0x08, 0x02, 0x01, 0x03, 0xEF});
    EXPECT_EQ(board.CurrentDivider(1), 4);
    // Slot 10 is out of range: the board answers kBadValue and keeps slot 3.
    EXPECT_EQ(StatusOf(Exchange(board, {0x24, 0x08, 0x02, 0x01, 0x0A, 0xEF})), kBadValue);
    EXPECT_EQ(board.Axis(1).slot, 3);
}

TEST(SimBoard, BuzzerReferenceAndWorkPieceValues) {
    Board board;
    Exchange(board, {0x24, 0x0A, 0x02, 0x02, 0x01, 0xEF});
    EXPECT_EQ(board.Axis(2).flags, 0x08);
    Exchange(board, {0x24, 0x0A, 0x02, 0x02, 0x00, 0xEF});
    EXPECT_EQ(board.Axis(2).flags, 0x00);

    // R0 := -2, read back as the hand-computed frame
    Exchange(board, {0x24, 0x11, 0x09, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF});
    // The read-back echoes the axis byte and the eight little-endian bytes, under the same length
    // 9 as the write.
    EXPECT_EQ(Exchange(board, {0x24, 0x16, 0x01, 0x01, 0xEF}),
              (Bytes{0x24, 0x16, 0x00, 0x09, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     0x9E}));
    // set R0 now: the position takes the reference value
    board.SetPosition(1, 777, 0.0);
    Exchange(board, {0x24, 0x14, 0x01, 0x01, 0xEF});
    EXPECT_EQ(board.Position(1, 0.0), -2);
    EXPECT_EQ(board.Axis(1).flags & kFlagR0Changed, kFlagR0Changed);

    // Sets W0 of axis 0 to 0x2710; the read-back data begins with that axis byte 0x00.
    Exchange(board, {0x24, 0x15, 0x09, 0x00, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0xEF});
    const Bytes w0 = Exchange(board, {0x24, 0x17, 0x01, 0x00, 0xEF});
    EXPECT_EQ(Bytes(w0.begin() + 4, w0.begin() + 13), (Bytes{0x00, 0x10, 0x27, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(board.Axis(0).flags & kFlagW0Changed, kFlagW0Changed);
}

TEST(SimBoard, ArmedReferenceRunCompletesOnTheInputTrigger) {
    Board board;
    board.Axis(0).r0 = 1500;
    board.SetPosition(0, 42, 0.0);
    board.TriggerReferenceInput(0, 0.0); // not armed: nothing happens
    EXPECT_EQ(board.Position(0, 0.0), 42);

    Exchange(board, {0x24, 0x10, 0x03, 0x00, 0x01, 0x40, 0xEF}); // axis 0, enable, mask 0x40
    EXPECT_EQ(board.Axis(0).flags, kFlagReferencing);
    board.TriggerReferenceInput(0, 1.0);
    // The trigger copies r0 into the position and swaps kFlagReferencing for kFlagR0Changed.
    EXPECT_EQ(board.Position(0, 1.0), 1500);
    EXPECT_EQ(board.Axis(0).flags, kFlagR0Changed);

    // the demo fires the trigger by itself after the configured delay; cancelling stops it
    board.SetAutoReferenceDelay(2.0);
    Exchange(board, {0x24, 0x10, 0x03, 0x00, 0x01, 0x40, 0xEF}, 10.0);
    // Armed at 10.0 with a 2.0 s delay, the run is still pending at 11.9 and finished at exactly
    // 12.0.
    Exchange(board, {0x24, 0x01, 0x00, 0xEF}, 11.9);
    EXPECT_TRUE(board.Axis(0).flags & kFlagReferencing);
    Exchange(board, {0x24, 0x01, 0x00, 0xEF}, 12.0);
    EXPECT_FALSE(board.Axis(0).flags & kFlagReferencing);
    Exchange(board, {0x24, 0x10, 0x03, 0x00, 0x01, 0x40, 0xEF}, 20.0);
    // Value 0 disarms the run at 20.5, before its firing time of 22.0.
    Exchange(board, {0x24, 0x10, 0x03, 0x00, 0x00, 0x40, 0xEF}, 20.5);
    Exchange(board, {0x24, 0x01, 0x00, 0xEF}, 30.0);
    EXPECT_FALSE(board.Axis(0).flags & kFlagReferencing);
    EXPECT_EQ(board.Position(0, 30.0), 1500) << "a cancelled run takes no reference";
}

TEST(SimBoard, MalformedRequestsGetANonZeroStatus) {
    struct Case {
        Bytes request;
        std::uint8_t status;
    };
    const Case cases[] = {
        {{0x24, 0x02, 0x01, 0x00, 0x00}, kBadFrame}, // end byte not 0xEF
        {{0x24, 0x13, 0x00, 0xEF}, kUnknownCommand}, // code 19 is not assigned
        {{0x24, 0x40, 0x00, 0xEF}, kUnknownCommand},
        {{0x24, 0x02, 0x00, 0xEF}, kBadLength},       // set zero without its axis
        {{0x24, 0x01, 0x01, 0x00, 0xEF}, kBadLength}, // poll with a payload
        {{0x24, 0x0C, 0x01, 0x00, 0xEF}, kBadLength}, // parameters cut short
        {{0x24, 0x02, 0x01, 0x03, 0xEF}, kBadAxis},
        {{0x24, 0x0B, 0x01, 0xFF, 0xEF}, kBadAxis},
        {{0x24, 0x04, 0x00, 0xEF}, kUnsupported},
        {{0x24, 0x0E, 0x02, 0x00, 0x00, 0xEF}, kUnsupported},
    };
    // Each case gets a fresh board and expects a bare 5-byte reply with no data.
    for (const Case& c : cases) {
        Board board;
        const Bytes reply = Exchange(board, c.request);
        ASSERT_EQ(reply.size(), 5u);
        EXPECT_EQ(reply[1], c.request[1]) << "the identifier echoes the command";
        EXPECT_EQ(StatusOf(reply), c.status) << int(c.request[1]);
        EXPECT_EQ(reply[4], Crc8(reply.data() + 1, 3));
    }
}

TEST(SimBoard, BootloaderJumpAnswersAndAsksToCloseTheLink) {
    Board board;
    RequestReader reader;
    std::optional<Request> r;
    // r keeps the result of the last Feed, which is the request completed by the end byte.
    for (const std::uint8_t b : Bytes{0x24, 0x63, 0x00, 0xEF})
        r = reader.Feed(b);
    ASSERT_TRUE(r);
    const Reply reply = board.Handle(*r, 0.0);
    EXPECT_EQ(reply.status, kOk);
    // closeLinkAfter asks the server to drop the link once this reply is sent;
    // ControllerSimulatorTest checks that close.
    EXPECT_TRUE(reply.closeLinkAfter);
    EXPECT_EQ(BuildReply(r->command, reply.status, reply.data),
              (Bytes{0x24, 0x63, 0x00, 0x00, 0x78}));
}

} // namespace
} // namespace sim
