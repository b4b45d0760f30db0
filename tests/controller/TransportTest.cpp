// The frame transport against a scripted socket: exact bytes, timing of pieces, and every way
// an exchange can fail.

#include "Transport.h"
#include "../axis/TempFolder.h"
#include "DROController.h"
#include "Fakes.h"
#include "ScriptedLink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The constructor connects to a scripted socket. ScriptedSocket's default replies answer the
// connect sequence, and the fixture then clears sent frames and debug lines so that each test sees
// only its own traffic.
class Transport : public testing::Test {
protected:
    Transport() {
        ConnectionPending = false;
        controller.SetDebugMemo(&debug);
        TDeviceInfo dc;
        EXPECT_EQ(controller.Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
        // The socket the manager created for that connect; the tests script it directly.
        socket = manager.last;
        socket->sent.clear();
        debug.lines.clear();
    }

    // Wraps SendReceive, taking the payload length from the vector and a 400 ms wait by default.
    // Its results land in receiveLength and inData.
    int Exchange(std::uint16_t cmd, const TBytes& payload, std::uint32_t expected,
                 std::uint16_t timeout = 400) {
        return controller.SendReceive(cmd, static_cast<std::uint16_t>(payload.size()),
                                      payload.data(), expected, receiveLength, inData, timeout);
    }

    TempFolder folder;
    ScriptedManager manager;
    TDROController controller{manager, folder.path()};
    FakePane debug;
    ScriptedSocket* socket = nullptr;
    // Prefilled with 0xAA, and receiveLength with 99, so a test can tell exactly which bytes and
    // which length an exchange wrote.
    TBytes inData = TBytes(101, 0xAA);
    std::uint32_t receiveLength = 99;
};

TEST_F(Transport, RequestFramesAreBuiltByteForByte) {
    // Two empty entries make both requests meet silence.
    socket->script = {{}, {}}; // silence: only the requests matter here
    Exchange(1, {}, 43, 20);
    Exchange(2, {0x02}, 0, 20);
    ASSERT_EQ(socket->sent.size(), 2u);
    // A request is "$", the command, the payload length, the payload, then one more byte. Command
    // 1 with no payload gives 4 bytes, and command 2 with one payload byte gives 5.
    EXPECT_EQ(socket->sent[0], (TBytes{0x24, 0x01, 0x00, 0xEF}));
    EXPECT_EQ(socket->sent[1], (TBytes{0x24, 0x02, 0x01, 0x02, 0xEF}));
}

TEST_F(Transport, StatusOnlyReplyCompletesAnExchangeWithoutData) {
    // The last byte 0xD6 is the CRC-8 of 02 00 00, as the Crc8 test in WireRecordsTest checks.
    socket->script = {{{0, {0x24, 0x02, 0x00, 0x00, 0xD6}}}};
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_SUCCESS);
    EXPECT_EQ(receiveLength, 0u);
    // inData receives the reply from its identifier on: identifier, status and DataLen. With no
    // data, inData[3] keeps its fill, so the CRC byte is not copied.
    EXPECT_EQ((TBytes{inData[0], inData[1], inData[2], inData[3]}),
              (TBytes{0x02, 0x00, 0x00, 0xAA}));
    EXPECT_FALSE(ConnectionPending);
}

TEST_F(Transport, WrongChecksumKeepsTheReply) {
    // The same frame with its CRC one higher gives DRO_ERR_CRC, yet the reply is still copied and
    // no debug line is written.
    socket->script = {{{0, {0x24, 0x02, 0x00, 0x00, 0xD7}}}};
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_ERR_CRC);
    EXPECT_EQ(receiveLength, 0u);
    EXPECT_EQ((TBytes{inData[0], inData[1], inData[2]}), (TBytes{0x02, 0x00, 0x00}));
    EXPECT_TRUE(debug.lines.empty());
}

TEST_F(Transport, MalformedRepliesFail) {
    struct Case {
        const char* what;
        TBytes reply;
        std::uint32_t expected;
        std::size_t capacity;
    };
    // The fourth case pads a valid status-only frame to 48 bytes, the length of a 43-byte reply.
    // That length alone must not let it pass.
    const Case cases[] = {
        {"wrong start byte", {0x23, 0x02, 0x00, 0x00, 0xD6}, 0, 101},
        // DataLen 4 while nothing was asked for: its CRC lies beyond the gathered bytes
        {"data longer than asked", ReplyFrame(0x02, 0, {1, 2, 3, 4}), 0, 101},
        {"data beyond the caller's buffer", ReplyFrame(0x0B, 0, TBytes(65, 0)), 65, 60},
        // a status-only frame followed by other bytes is not a 43-byte reply
        {"data shorter than asked",
         [] {
             TBytes bytes = ReplyFrame(0x01, 0, {});
             bytes.resize(48, 0x24);
             return bytes;
         }(),
         43, 101},
    };
    for (const Case& c : cases) {
        socket->script = {{{0, c.reply}}};
        TBytes small(c.capacity);
        EXPECT_EQ(controller.SendReceive(2, 0, nullptr, c.expected, receiveLength, small, 100),
                  DRO_ERR_SEND_FAIL)
            << c.what;
        // Every failure must clear ConnectionPending, since ticks stay idle while it is set.
        EXPECT_FALSE(ConnectionPending) << c.what;
    }
}

TEST_F(Transport, ShortReplyForALongerRequestTimesOut) {
    // A status-only frame with a correct CRC is not accepted when 43 data bytes are expected, so
    // the exchange waits out the full 500 ms.
    socket->script = {{{0, {0x24, 0x01, 0x00, 0x00, ReplyFrame(1, 0, {})[4]}}}};
    const auto begin = Clock::now();
    EXPECT_EQ(Exchange(1, {}, 43, 500), DRO_ERR_SEND_FAIL);
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(500));
}

TEST_F(Transport, ReplyInPiecesIsGatheredWhenItsLastByteArrives) {
    const TBytes reply = ReplyFrame(1, 0, TBytes(43, 7));
    // The 48-byte frame comes as 20 bytes at once and 28 bytes after 30 ms. The exchange must end
    // when the last byte arrives, not at its time-out.
    socket->script = {{{0, TBytes(reply.begin(), reply.begin() + 20)},
                       {30, TBytes(reply.begin() + 20, reply.end())}}};
    const auto begin = Clock::now();
    EXPECT_EQ(Exchange(1, {}, 43, 500), DRO_SUCCESS);
    const auto took = Clock::now() - begin;
    EXPECT_EQ(receiveLength, 43u);
    EXPECT_GE(took, std::chrono::milliseconds(30));
    EXPECT_LT(took, std::chrono::milliseconds(300)) << "no waiting for the time-out";
}

// What came before this exchange's reply is passed over: stray bytes, and a complete reply
// of another exchange that arrived after its own time-out.
TEST_F(Transport, StrayBytesAndLateRepliesArePassedOver) {
    // The stream is 3 stray bytes, a 48-byte reply to command 1 that arrived late, a 12-byte "$"
    // frame with a bad CRC, the real 5-byte reply, and a 2-byte tail. It is split at byte 30,
    // inside the late reply.
    TBytes stream{0x00, 0xEF, 0x5A};
    const TBytes latePoll = ReplyFrame(0x01, 0, TBytes(43, 0x24)); // data full of start bytes
    stream.insert(stream.end(), latePoll.begin(), latePoll.end());
    const TBytes noise{0x24, 0x01, 0x00, 0x07, 1, 2, 3, 4, 5, 6, 7, 0x00}; // "$" with a bad CRC
    stream.insert(stream.end(), noise.begin(), noise.end());
    stream.insert(stream.end(), {0x24, 0x02, 0x00, 0x00, 0xD6, 0x24, 0x99}); // then a tail
    socket->script = {{{0, TBytes(stream.begin(), stream.begin() + 30)},
                       {5, TBytes(stream.begin() + 30, stream.end())}}};
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_SUCCESS);
    EXPECT_EQ((TBytes{inData[0], inData[1], inData[2]}), (TBytes{0x02, 0x00, 0x00}));
}

// A stray "$" whose DataLen promises a long frame, just before the real reply, must not make
// the exchange wait for that frame: every start byte received is tried.
TEST_F(Transport, StrayStartByteWithALyingLengthDoesNotHideTheReply) {
    const TBytes reply = ReplyFrame(1, 0, TBytes(43, 7));
    // The strays are a DataLen of 0xF0, a DataLen of 43 with the real reply after it, a header cut
    // after the identifier, and a lone "$". inData[3] is the reply's first data byte, 7.
    for (const TBytes& stray : {TBytes{0x24, 0x01, 0x00, 0xF0}, TBytes{0x24, 0x01, 0x00, 43},
                                TBytes{0x24, 0x01}, TBytes{0x24}}) {
        TBytes stream = stray;
        stream.insert(stream.end(), reply.begin(), reply.end());
        socket->script = {{{0, stream}}};
        const auto begin = Clock::now();
        EXPECT_EQ(Exchange(1, {}, 43, 500), DRO_SUCCESS) << stray.size();
        EXPECT_EQ(receiveLength, 43u);
        EXPECT_EQ(inData[3], 7);
        EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(400)) << "not the time-out";
    }
}

TEST_F(Transport, LinkDownFailsAtOnceAndQuietly) {
    // With the socket closed, the exchange fails within 50 ms, sends nothing and writes no debug
    // line.
    socket->Close();
    const auto begin = Clock::now();
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_ERR_SEND_FAIL);
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(50));
    EXPECT_TRUE(socket->sent.empty());
    EXPECT_TRUE(debug.lines.empty());

    std::uint32_t length = 1234;
    const TBytes out{1, 2, 3};
    // On a closed link SendBuf still returns DRO_SUCCESS and leaves length at 1234.
    EXPECT_EQ(controller.SendBuf(out.data(), 3, 0, length, inData, 100), DRO_SUCCESS);
    EXPECT_EQ(length, 1234u);

    ConnectionPending = true; // a link that is down does not touch the flag
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_ERR_SEND_FAIL);
    EXPECT_TRUE(ConnectionPending);
    ConnectionPending = false;
}

TEST_F(Transport, PeerClosingDuringTheWait) {
    // After two bytes of a frame the script runs dry. The socket was marked as closing at send
    // time, so the next receive throws "Connection closed by peer". The exchange then writes one
    // line, the link counts as down, and ConnectionPending is cleared.
    socket->closeWhenDrained = true;
    socket->script = {{{0, {0x24, 0x02}}}};
    EXPECT_EQ(Exchange(2, {0x00}, 0), DRO_ERR_SEND_FAIL);
    ASSERT_EQ(debug.lines.size(), 1u);
    EXPECT_EQ(debug.lines[0], "SendReceive Exception, Cmd=2, Msg: Connection closed by peer");
    EXPECT_FALSE(controller.isConnected());
    EXPECT_FALSE(ConnectionPending);
}

TEST_F(Transport, SendBufSendsTheBytesAsTheyAre) {
    // With ExpectedLength 37, SendBuf needs 42 bytes. The first chunk brings 10 and the second
    // brings 40, giving 50, so it stops there. The chunks are stored in order, so in[9] is the
    // last 0x11 and in[10] the first 0x22.
    socket->script = {{{0, TBytes(10, 0x11)}, {20, TBytes(40, 0x22)}}};
    const TBytes out{0x01, 0x02, 0x03};
    std::uint32_t length = 0;
    TBytes in(512, 0);
    EXPECT_EQ(controller.SendBuf(out.data(), 3, 37, length, in, 2000), DRO_SUCCESS);
    EXPECT_EQ(socket->sent.back(), out);
    EXPECT_EQ(length, 50u) << "stops once ExpectedLength + 5 bytes are there";
    EXPECT_EQ(in[9], 0x11);
    EXPECT_EQ(in[10], 0x22);

    // An empty entry means no reply at all. SendBuf still reports DRO_SUCCESS, with length 0 after
    // its 30 ms.
    socket->script = {{}};
    EXPECT_EQ(controller.SendBuf(out.data(), 3, 37, length, in, 30), DRO_SUCCESS);
    EXPECT_EQ(length, 0u) << "a missing reply shows only as a small length";
}

TEST_F(Transport, DebugPanes) {
    FakePane com;
    controller.SetComDebug(&com);
    for (int i = 0; i < 26; ++i)
        controller.AddComDebug("line " + std::to_string(i));
    ASSERT_EQ(com.lines.size(), 25u);
    EXPECT_EQ(com.lines[0], "line 0") << "the first line stays";
    EXPECT_EQ(com.lines[1], "line 2");

    // The second argument caps the pane, so after three lines with a cap of 2 only the last two
    // remain.
    controller.AddDebug("a", 2);
    controller.AddDebug("b", 2);
    controller.AddDebug("c", 2);
    EXPECT_EQ(debug.lines, (std::vector<std::string>{"b", "c"}));

    // With the panes unset, later lines are dropped without an error, and the old pane keeps its
    // two lines.
    controller.SetDebugMemo(nullptr);
    controller.SetComDebug(nullptr);
    controller.AddDebug("dropped");
    controller.AddComDebug("dropped");
    EXPECT_EQ(debug.lines.size(), 2u);
}

TEST(ReceiveBluetoothData, GathersExactlyTheExpectedBytes) {
    TBytes data{1, 2, 3};
    // A null socket fails and empties the buffer, and asking for zero bytes also fails.
    EXPECT_FALSE(ReceiveBluetoothData(nullptr, 5, 100, data));
    EXPECT_TRUE(data.empty());
    ScriptedSocket socket;
    socket.Connect();
    EXPECT_FALSE(ReceiveBluetoothData(&socket, 0, 100, data));

    socket.script = {{{0, {1, 2}}, {20, {3, 4, 5, 6}}}};
    // On each send, ScriptedSocket moves the next script entry to its pending replies and times
    // their delays from that moment.
    socket.SendData({0x24}, 100);
    EXPECT_TRUE(ReceiveBluetoothData(&socket, 5, 500, data));
    // The chunks bring 2 and then 4 bytes, but data holds exactly the 5 asked for.
    EXPECT_EQ(data, (TBytes{1, 2, 3, 4, 5}));

    socket.script = {{{0, {1, 2}}}};
    socket.SendData({0x24}, 100);
    const auto begin = Clock::now();
    EXPECT_FALSE(ReceiveBluetoothData(&socket, 5, 100, data));
    EXPECT_GE(Clock::now() - begin, std::chrono::milliseconds(100));
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(200))
        << "overrun of one pass at most";
    // Only 2 of the 5 bytes come, so the call fails after its 100 ms. data is still sized to 5,
    // with zeros after the bytes received.
    EXPECT_EQ(data, (TBytes{1, 2, 0, 0, 0}));
}

} // namespace
