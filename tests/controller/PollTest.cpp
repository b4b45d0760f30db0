// The poll: what a tick does in each state, what reaches the axes and the listener.

#include "ControllerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

namespace {

using sim::Fault;
using namespace std::chrono_literals;

// The fixture's listener appends every state it is given, so a test can compare the whole sequence
// of ticks. The state is appended before the optional throw, so a tick whose listener throws still
// shows up in states.
class Poll : public ControllerTest {
protected:
    Poll() {
        controller->SetOnDROChanged([this](TDROController& sender, int state) {
            // Checks that the sender handed to the listener is the fixture's own controller.
            EXPECT_EQ(&sender, controller.get());
            states.push_back(state);
            if (throwFromListener)
                throw std::runtime_error("listener failed");
        });
    }
    // Sets distinct live values on the board.
    void SetBoard() {
        // Writes values that differ from the axes' starting values, so a field that is dropped or
        // cut short in decoding shows up. These are a negative position on axis 0, a position
        // wider than 32 bits on axis 1, and a zero divider on axis 2.
        Board()->WithBoard([](sim::Board& b, double now) {
            b.SetPosition(0, -5, now);
            b.SetPosition(1, 1234567890123, now);
            b.Axis(1).flags = 0x08;
            b.Axis(1).slot = 8; // divider 24
            b.Axis(2).slot = 9;
            b.Axis(2).params.dividers[9] = 0; // a divider of 0 is stored as it comes
            b.Axis(2).flags = 0xC0;
            b.SetMotion(0, sim::MotionScript::ConstantSpeed(0.0), now);
            b.ControllerFlags() = 0x5A;
            return 0;
        });
    }
    std::vector<int> states;
    bool throwFromListener = false;
};

TEST_F(Poll, AcceptedReplyCopiesEveryField) {
    ConnectBoard();
    SetBoard();
    // Axis 1 is given flPOS_OK before the tick. Flags of exactly 0x08 afterwards then show that
    // the poll's byte overwrote the old flags and was not merged with them.
    controller->axis(1)->mSetFlags(flPOS_OK);
    controller->DROTimer();
    EXPECT_EQ(states, std::vector<int>{DRO_SUCCESS});
    const TDROAxis& a1 = *controller->axis(1);
    EXPECT_EQ(controller->axis(0)->mGetCurrentEncoderPosition(), -5);
    EXPECT_EQ(a1.mGetCurrentEncoderPosition(), 1234567890123);
    EXPECT_EQ(a1.mGetFlags(), 0x08) << "the whole byte is replaced";
    EXPECT_EQ(a1.mGetCurrentDivider(), 24);
    EXPECT_EQ(a1.mGetCurrentDividerIndex(), 8);
    // Axis 2 takes the zero divider unchanged, and its divider index 9 still arrives.
    EXPECT_EQ(controller->axis(2)->mGetCurrentDivider(), 0);
    EXPECT_EQ(controller->axis(2)->mGetCurrentDividerIndex(), 9);
    EXPECT_EQ(controller->axis(2)->mGetFlags(), 0xC0);
    EXPECT_EQ(controller->ControllerFlags(), 0x5A);
}

TEST_F(Poll, SpeedFigureFollowsTheMotion) {
    ConnectBoard();
    Board()->WithBoard([](sim::Board& b, double now) {
        b.SetMotion(1, sim::MotionScript::ConstantSpeed(-400.0), now);
        return 0;
    });
    // Gives the board's motion script time to run before the tick samples the speed.
    std::this_thread::sleep_for(100ms);
    controller->DROTimer();
    EXPECT_EQ(controller->axis(1)->Velocity(), -20);
}

TEST_F(Poll, FailedPollsLeaveTheAxesAlone) {
    ConnectBoard();
    // This first good tick copies the board's values from before SetBoard. Axis 1 then still
    // holding 0 and flags 0 after each failed poll shows that no failed poll copied the new
    // values.
    controller->DROTimer();
    SetBoard();
    struct Case {
        Fault fault;
        int state;
        bool crcLine;
    };
    // Each case names the fault, the state the listener must receive, and whether one "CRC-Error"
    // debug line is expected. A bad CRC reaches the listener as DRO_ERR_SEND_FAIL, and only that
    // case writes a line.
    for (const Case c : {Case{Fault::NotAccepted, DRO_ERR_NOT_ACCEPTED, false},
                         Case{Fault::BadCrc, DRO_ERR_SEND_FAIL, true},
                         Case{Fault::NoReply, DRO_ERR_SEND_FAIL, false}}) {
        // Cleared for each case, so that each comparison covers only that case's tick.
        states.clear();
        debug.lines.clear();
        Board()->InjectFault(c.fault);
        controller->DROTimer();
        EXPECT_EQ(states, std::vector<int>{c.state});
        EXPECT_EQ(controller->axis(1)->mGetCurrentEncoderPosition(), 0);
        EXPECT_EQ(controller->axis(1)->mGetFlags(), 0);
        EXPECT_EQ(debug.lines,
                  c.crcLine ? std::vector<std::string>{"CRC-Error"} : std::vector<std::string>{});
    }
}

// The tick catches the listener's exception and logs its message. The next tick still sends a
// request, so two frames are sent and two states are recorded.
TEST_F(Poll, ThrowingListenerIsReportedAndTheNextTickPolls) {
    ConnectBoard();
    throwFromListener = true;
    controller->DROTimer();
    EXPECT_EQ(debug.lines, std::vector<std::string>{"DRO Timer Exception listener failed"});
    throwFromListener = false;
    controller->DROTimer();
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(Poll, TicksDoNothingWhileTheLinkIsDownOrAnExchangeIsOpen) {
    controller->DROTimer(); // never connected
    ConnectBoard();
    // Set by hand to stand for an exchange already in progress; a tick made while it is set must
    // neither send nor call the listener.
    ConnectionPending = true;
    controller->DROTimer();
    ConnectionPending = false;
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(Sent().empty());

    // the board closes the link halfway through a reply: that poll fails, later ticks are idle
    Board()->InjectFault(Fault::CloseMidReply);
    controller->DROTimer();
    EXPECT_EQ(states, std::vector<int>{DRO_ERR_SEND_FAIL});
    ASSERT_FALSE(debug.lines.empty());
    // Only the prefix naming command 1 is compared, because the rest of the line is the socket's
    // own message.
    EXPECT_EQ(debug.lines[0].rfind("SendReceive Exception, Cmd=1, Msg: ", 0), 0u) << debug.lines[0];
    // Once the link is gone the controller counts as disconnected, so the following tick is idle
    // and states keeps its single entry.
    EXPECT_FALSE(controller->isConnected());
    controller->DROTimer();
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(Poll, WorksWithoutAListener) {
    ConnectBoard();
    // With the listener removed, the tick must still decode the reply and store it in the axes.
    controller->SetOnDROChanged(nullptr);
    SetBoard();
    controller->DROTimer();
    EXPECT_EQ(controller->axis(1)->mGetCurrentEncoderPosition(), 1234567890123);
}

// A reply that comes after its exchange timed out is passed over by the exchanges after it:
// they stay in step, and the poll decodes real data.
TEST_F(Poll, LateReplyDoesNotShiftLaterExchanges) {
    ConnectBoard();
    Board()->WithBoard([](sim::Board& b, double now) {
        b.SetPosition(2, 424242, now);
        return 0;
    });
    // The reply to the next request is held back for 700 ms. ReadControllerInfo gives up first,
    // and the reply then lands while later exchanges are running.
    Board()->SetLateDelay(700ms);
    Board()->InjectFault(Fault::LateReply);
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_ERR_SEND_FAIL);
    // In six rounds, each exchange must match its own reply. Axis 2 is reset every round, so
    // 424242 can only come from a fresh decode.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(controller->SetZero(1), DRO_SUCCESS)
            << "step " << i; // the first meets the late reply
        controller->axis(2)->mSetCurrentEncoderPosition(0);
        EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS) << "step " << i;
        EXPECT_EQ(controller->axis(2)->mGetCurrentEncoderPosition(), 424242) << "step " << i;
    }

    // with the late reply already waiting before the next request
    Board()->InjectFault(Fault::LateReply);
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_ERR_SEND_FAIL);
    // Waits so that the late reply is already queued before SetZero sends its request.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(controller->SetZero(1), DRO_SUCCESS);
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS);
}

// A board that stops reading fills the link's send buffer; then each exchange fails within its
// time-out with one line, instead of blocking the window's thread in send() for good.
TEST_F(Poll, BoardThatStopsReadingFailsExchangesInsteadOfBlocking) {
    // Runs on the simulator when it is built. It shrinks the client's send buffer so that it fills
    // after a few requests.
    manager.SetControllerSetup(
        [](sim::ControllerSimulator& board) { board.ShrinkClientSendBuffer(); });
    ConnectBoard();
    Board()->StopReading();
    std::array<std::uint8_t, 64> reply{};
    std::uint32_t length = 0;
    // There are 200 exchanges with a 20 ms time-out each, and each must fail instead of blocking.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(controller->SendReceive(1, 0, nullptr, 43, length, reply, 20), DRO_ERR_SEND_FAIL)
            << i;
    const auto timedOut = std::count(
        debug.lines.begin(), debug.lines.end(),
        std::string(
            "SendReceive Exception, Cmd=1, Msg: Send timed out: the controller takes no data"));
    // Checked as a lower bound, because the first requests still fit in the buffer and fail some
    // other way.
    EXPECT_GT(timedOut, 100) << "the buffer is full after a few requests";
    EXPECT_EQ(timedOut, static_cast<long>(debug.lines.size())) << "one line per exchange";
    EXPECT_TRUE(controller->isConnected()) << "a slow peer is not a broken link";
}

TEST_F(Poll, TimerIntervalComesFromTheSettings) {
    // Without a settings file the interval is 100 ms, and building the controller does not start
    // the timer.
    EXPECT_EQ(controller->mDROTimer().interval(), 100);
    EXPECT_FALSE(controller->mDROTimer().isActive());
    WriteWholeFile(controller->SettingsFileName(), "[Settings]\nTimerInterval=250\n");
    // Rebuilds the controller so that it reads the file just written.
    Create();
    EXPECT_EQ(controller->mDROTimer().interval(), 250);
}

TEST_F(Poll, TheTimerPollsUntilDisconnect) {
    ConnectBoard();
    // A 20 ms interval lets three ticks happen well within the 3 s limit. The loop below pumps Qt
    // events, because the test runs no event loop of its own that would deliver the timer.
    controller->mDROTimer().setInterval(20);
    controller->mDROTimer().start();
    QElapsedTimer clock;
    clock.start();
    while (states.size() < 3 && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(states.size(), 3u);
    // Disconnect must also stop the timer.
    controller->Disconnect();
    EXPECT_FALSE(controller->mDROTimer().isActive());
}

TEST_F(Poll, WorkPieceSwitchIsRelayedWithItsAxis) {
    TDROAxis* relayed = nullptr;
    // Changing axis 2's current W entry must call this listener with axis 2 itself; no connection
    // is needed.
    controller->SetOnDROW0xChanged([&](TDROController&, TDROAxis& axis) { relayed = &axis; });
    controller->axis(2)->SetWCurrent(1);
    EXPECT_EQ(relayed, controller->axis(2));
}

} // namespace
