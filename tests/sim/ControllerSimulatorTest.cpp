/*
 * Tests the controller simulator end to end through the panel's side of its socketpair. Raw
 * request bytes go out, and reply bytes are gathered with poll and recv under a deadline. Board
 * state is set or read through WithBoard. Each test builds a Started, which starts the simulator
 * before its Panel takes the client socket, then checks replies, pacing, splitting, injected
 * faults, closing of the link and open descriptors after stopping.
 */
#include "ControllerSimulator.h"
#include "SimDemo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Requests are 0x24, the command, a payload length, the payload and the end byte 0xEF: the poll
// carries no payload, and set-zero carries the axis number.
const Bytes kPoll{0x24, 0x01, 0x00, 0xEF};
const Bytes kSetZeroAxis0{0x24, 0x02, 0x01, 0x00, 0xEF};
// Replies are 0x24, the echoed command, a status, the data length, the data and a checksum byte;
// 0xD6 is Crc8 of {0x02, 0x00, 0x00}, as SimFramesTest checks.
const Bytes kSetZeroReply{0x24, 0x02, 0x00, 0x00, 0xD6};

// The panel's side of the socketpair, speaking raw bytes.
class Panel {
public:
    // Takes over the client descriptor; the destructor closes it unless Close already has.
    explicit Panel(ControllerSimulator& sim) : fd_(sim.TakeClientSocket()) {}
    ~Panel() { Close(); }
    void Close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Setting -1 makes a second Close, such as the destructor's after an explicit one, do
        // nothing.
        fd_ = -1;
    }
    void Send(const Bytes& bytes) {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE, so
        // the assertion fails and the process does not die.
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Whatever arrives until `count` bytes are there, the link closes or `limit` passes;
    // `pieces` counts the reads that returned data.
    Bytes Receive(std::size_t count, std::chrono::milliseconds limit = 2000ms,
                  int* pieces = nullptr) {
        Bytes out;
        const auto deadline = Clock::now() + limit;
        while (out.size() < count && Clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The extra millisecond keeps a sub-millisecond remainder from becoming a zero
            // time-out that spins; a time-out or poll error just rechecks the deadline.
            if (::poll(&p, 1, static_cast<int>(left.count()) + 1) <= 0)
                continue;
            std::uint8_t buffer[256];
            // Never reads past count, so bytes of a following reply stay in the socket for the
            // next Receive.
            const ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - out.size()), 0);
            // recv returns 0 once the simulator has closed its end; an error is treated the same
            // way, and both end the wait early.
            if (n <= 0) {
                closed_ = true;
                break;
            }
            out.insert(out.end(), buffer, buffer + n);
            if (pieces)
                ++*pieces;
        }
        return out;
    }
    bool Closed() const { return closed_; }

private:
    int fd_;
    bool closed_ = false;
};

struct Started {
    Started() { sim.Start(); }
    ControllerSimulator sim;
    Panel panel{sim};
};

TEST(ControllerSimulator, AnswersAndRecordsEveryRequest) {
    Started s;
    s.sim.WithBoard([](Board& b, double now) {
        b.SetPosition(0, 1000, now);
        return 0;
    });
    s.panel.Send(kSetZeroAxis0);
    EXPECT_EQ(s.panel.Receive(5), kSetZeroReply);
    s.panel.Send(kPoll);
    const Bytes poll = s.panel.Receive(48);
    ASSERT_EQ(poll.size(), 48u);
    // The poll data starts at offset 4 with axis 0's eight-byte position, as the poll layout test
    // in SimBoardTest shows.
    EXPECT_EQ(Bytes(poll.begin() + 4, poll.begin() + 12), Bytes(8, 0)) << "axis 0 was zeroed";

    const auto requests = s.sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].bytes, kSetZeroAxis0);
    EXPECT_EQ(requests[1].bytes, kPoll);
    EXPECT_LE(requests[0].seconds, requests[1].seconds);
}

TEST(ControllerSimulator, PacesRepliesLikeAUart) {
    Started s;
    s.sim.SetBaud(9600); // 52 bytes on the wire: about 54 ms
    const auto begin = Clock::now();
    s.panel.Send(kPoll);
    int pieces = 0;
    EXPECT_EQ(s.panel.Receive(48, 2000ms, &pieces).size(), 48u);
    const auto took = Clock::now() - begin;
    // The lower bound leaves slack under the computed pacing for timer granularity; the upper
    // bound only catches a hang.
    EXPECT_GE(took, 45ms);
    EXPECT_LT(took, 1500ms);
    EXPECT_GT(pieces, 2) << "the bytes trickle in";
}

TEST(ControllerSimulator, SplitsRepliesIntoPiecesWithGaps) {
    Started s;
    s.sim.SetBaud(0);
    s.sim.SetSplit(20, 30ms);
    const auto begin = Clock::now();
    s.panel.Send(kPoll);
    // A 15 ms limit ends before the 30 ms gap, so only the first 20-byte piece can have arrived.
    const Bytes first = s.panel.Receive(48, 15ms);
    EXPECT_EQ(first.size(), 20u);
    const Bytes rest = s.panel.Receive(28);
    EXPECT_EQ(rest.size(), 28u);
    // At least 55 ms means more than one 30 ms gap passed, which fits 48 bytes cut into pieces of
    // 20, 20 and 8.
    EXPECT_GE(Clock::now() - begin, 55ms);
}

TEST(ControllerSimulator, FaultsSpoilTheNextExchangesOnly) {
    Started s;
    s.sim.SetLateDelay(150ms);
    s.sim.SetGarbage({0x11, 0x22});

    s.sim.InjectFault(Fault::NoReply);
    s.panel.Send(kSetZeroAxis0);
    EXPECT_TRUE(s.panel.Receive(5, 200ms).empty());

    s.sim.InjectFault(Fault::BadCrc);
    s.panel.Send(kSetZeroAxis0);
    // BadCrc keeps the frame and inverts its checksum byte.
    EXPECT_EQ(s.panel.Receive(5), (Bytes{0x24, 0x02, 0x00, 0x00, 0xD6 ^ 0xFF}));

    s.sim.InjectFault(Fault::WrongStartByte);
    s.panel.Send(kSetZeroAxis0);
    EXPECT_EQ(s.panel.Receive(5), (Bytes{'#', 0x02, 0x00, 0x00, 0xD6}));

    s.sim.InjectFault(Fault::GarbageBeforeFrame);
    s.panel.Send(kSetZeroAxis0);
    // The garbage set earlier comes ahead of an otherwise intact frame, hence 7 bytes.
    EXPECT_EQ(s.panel.Receive(7), (Bytes{0x11, 0x22, 0x24, 0x02, 0x00, 0x00, 0xD6}));

    s.sim.InjectFault(Fault::LateReply);
    s.panel.Send(kSetZeroAxis0);
    // The 150 ms late delay outlasts this 100 ms wait, so the reply turns up only in the next
    // Receive.
    EXPECT_TRUE(s.panel.Receive(5, 100ms).empty());
    EXPECT_EQ(s.panel.Receive(5), kSetZeroReply);

    // refused: status 7 with a correct checksum, and the board does not act on it
    s.sim.WithBoard([](Board& b, double now) {
        b.SetPosition(0, 99, now);
        return 0;
    });
    // The count 2 spoils both the set-zero and the poll after it; the third request is answered
    // normally.
    s.sim.InjectFault(Fault::NotAccepted, 2);
    s.panel.Send(kSetZeroAxis0);
    EXPECT_EQ(s.panel.Receive(5), (Bytes{0x24, 0x02, 0x07, 0x00, 0xBD}));
    s.panel.Send(kPoll);
    const Bytes refusedPoll = s.panel.Receive(48);
    ASSERT_EQ(refusedPoll.size(), 48u) << "a refused poll still carries its data";
    EXPECT_EQ(refusedPoll[2], 0x07);
    EXPECT_EQ(s.sim.WithBoard([](Board& b, double now) { return b.Position(0, now); }), 99);

    s.panel.Send(kSetZeroAxis0);
    EXPECT_EQ(s.panel.Receive(5), kSetZeroReply) << "faults were for the next exchanges only";
}

TEST(ControllerSimulator, ClosesTheLinkHalfwayThroughAReply) {
    Started s;
    s.sim.InjectFault(Fault::CloseMidReply);
    s.panel.Send(kPoll);
    // The link closes after half of the 48-byte poll reply, and Receive reports that as Closed.
    EXPECT_EQ(s.panel.Receive(48).size(), 24u);
    EXPECT_TRUE(s.panel.Closed());
    EXPECT_FALSE(s.sim.Serving());
}

TEST(ControllerSimulator, RandomFaultsHitAboutTheirRate) {
    Started s;
    // At a rate of 0.5 over 40 exchanges about 20 replies are spoilt; the 5 to 35 band only rules
    // out faults that never or always hit.
    s.sim.InjectRandomFault(Fault::BadCrc, 0.5, 7);
    int spoilt = 0;
    for (int i = 0; i < 40; ++i) {
        s.panel.Send(kSetZeroAxis0);
        spoilt += s.panel.Receive(5) != kSetZeroReply;
    }
    EXPECT_GT(spoilt, 5);
    EXPECT_LT(spoilt, 35);
}

TEST(ControllerSimulator, BootloaderJumpAnswersThenClosesTheLink) {
    Started s;
    s.panel.Send({0x24, 0x63, 0x00, 0xEF});
    // Asking for one byte more than the 5-byte reply keeps Receive reading until recv returns 0,
    // which sets Closed.
    EXPECT_EQ(s.panel.Receive(6), (Bytes{0x24, 0x63, 0x00, 0x00, 0x78}));
    EXPECT_TRUE(s.panel.Closed());
}

// The count includes . and .. and the directory's own descriptor, so only the difference between
// two counts means anything.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(ControllerSimulator, StartsAndStopsCleanly) {
    const int before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        Started s;
        s.sim.SetBaud(300); // stop in the middle of a slow reply
        s.panel.Send(kPoll);
        // Waiting for the first byte makes Stop land in the middle of the slow reply.
        s.panel.Receive(1);
        s.sim.Stop();
        EXPECT_FALSE(s.sim.Serving());
        // Reads until the close or for 200 ms; Closed is set only if recv returned 0 or failed.
        s.panel.Receive(100, 200ms);
        EXPECT_TRUE(s.panel.Closed()) << "the panel sees the board go away";
    }
    {
        // A simulator that never started must also be destroyed without leaking.
        ControllerSimulator neverStarted;
        Started panelLeaves;
        panelLeaves.panel.Close();
        // The simulator notices the panel leaving on its own time, so this polls for up to 500 ms
        // for Serving to drop.
        for (int i = 0; i < 100 && panelLeaves.sim.Serving(); ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_FALSE(panelLeaves.sim.Serving());
    }
    // Equal counts show that none of the 22 simulators left a descriptor open.
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(ControllerSimulator, DemoMovesAxisZero) {
    Started s;
    ConfigureDemo(s.sim);
    const auto position = [&] {
        return s.sim.WithBoard([](Board& b, double now) { return b.Position(0, now); });
    };
    const std::int64_t first = position();
    // The demo moves on wall-clock time, so real time must pass before the position changes.
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(position(), first);
}

} // namespace
} // namespace sim
