// Link health: the words and counts of the link line, the poll's back-off while the controller
// is silent, and automatic reconnection after the link dropped, over the simulated board.

#include "../support/WaitFor.h"
#include "ControllerFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

using TState = TLinkHealth::TState;

TEST(LinkHealth, WordsAndCountsFollowThePolls) {
    TLinkHealth h;
    h.NotConnected("No Bluetooth adapter found");
    EXPECT_EQ(h.Text(0), "Not connected: No Bluetooth adapter found") << "no counts yet";

    h.Connected(10000, false);
    EXPECT_EQ(h.Text(10000), "Live \u00b7 time-outs 0 \u00b7 CRC 0 \u00b7 refused 0 \u00b7 "
                             "reconnects 0");
    h.TimedOut();
    h.TimedOut();
    EXPECT_FALSE(h.BackedOff());
    EXPECT_EQ(h.Words(13999), "No answer for 3 s");
    h.TimedOut();
    EXPECT_TRUE(h.BackedOff()) << "three in a row";
    h.Answered(14000);
    EXPECT_FALSE(h.BackedOff());
    EXPECT_EQ(h.State(), TState::Live);

    // a CRC error or a refusal is an answer of sorts: the row starts again
    for (const auto& other : {&TLinkHealth::CrcError, &TLinkHealth::Refused}) {
        h.TimedOut();
        h.TimedOut();
        (h.*other)();
        h.TimedOut();
        EXPECT_FALSE(h.BackedOff());
        h.Answered(15000);
    }
    EXPECT_EQ(h.Counts(), "time-outs 9 \u00b7 CRC 1 \u00b7 refused 1 \u00b7 "
                          "reconnects 0");

    h.Lost();
    EXPECT_EQ(h.Words(0), "Link lost");
    h.Reconnecting(1, "");
    EXPECT_EQ(h.Words(0), "Reconnecting\u2026 (attempt 1)");
    h.Reconnecting(2, "No Bluetooth adapter found");
    EXPECT_EQ(h.Words(0), "Reconnecting\u2026 (attempt 2), last: No Bluetooth adapter found");
    h.Connected(20000, true);
    EXPECT_EQ(h.Counts(), "time-outs 9 \u00b7 CRC 1 \u00b7 refused 1 \u00b7 "
                          "reconnects 1")
        << "an automatic reconnection keeps the counts";
    h.Connected(30000, false);
    EXPECT_EQ(h.Timeouts() + h.CrcErrors() + h.RefusedPolls() + h.Reconnects(), 0)
        << "the operator's connection starts them afresh";
    // the tick wraps while waiting
    h.TimedOut();
    h.Answered(0xFFFFF000u);
    h.TimedOut();
    EXPECT_EQ(h.Words(0x00000BB8u), "No answer for 7 s");
}

TEST(LinkHealth, ReconnectionPausesGrowToEightSeconds) {
    const std::pair<int, std::uint32_t> pauses[] = {{1, 1000}, {2, 2000}, {3, 4000},
                                                    {4, 8000}, {5, 8000}, {100, 8000}};
    for (const auto& [attempt, ms] : pauses)
        EXPECT_EQ(TLinkHealth::ReconnectPauseMs(attempt), ms) << attempt;
}

class Link : public ControllerTest {
protected:
    std::size_t Polls() const {
        std::size_t n = 0;
        for (const TBytes& request : Sent())
            n += request.size() > 1 && request[1] == DRO_GET_CONTROLLER_INFO;
        return n;
    }
    std::string Line() const { return controller->Health().Text(TickCountMs()); }
    bool Has(const std::string& line) const {
        return std::find(debug.lines.begin(), debug.lines.end(), line) != debug.lines.end();
    }
};

// Three time-outs, then one request a second whose reply is looked for at every tick without
// waiting; the first accepted reply ends the back-off.
TEST_F(Link, SilentControllerIsAskedOnceASecondUntilItAnswers) {
    ConnectBoard();
    std::vector<int> changes;
    controller->SetOnDROChanged([&](TDROController&, int state) { changes.push_back(state); });
    Board()->InjectFault(sim::Fault::NoReply, 1000);
    for (int i = 0; i < 3; ++i)
        controller->DROTimer();
    EXPECT_TRUE(controller->Health().BackedOff());
    EXPECT_EQ(changes, std::vector<int>(3, DRO_ERR_SEND_FAIL));
    EXPECT_EQ(Line().rfind("No answer for ", 0), 0u) << Line();

    controller->DROTimer(); // sends the first probe and reports nothing yet
    controller->DROTimer(); // too soon for another
    controller->DROTimer();
    ASSERT_TRUE(WaitFor([&] { return Board()->Requests().size() >= 4; }));
    EXPECT_EQ(Polls(), 4u);
    EXPECT_EQ(changes.size(), 3u);

    Board()->ClearFaults();
    ASSERT_TRUE(WaitFor([&] {
        controller->DROTimer(); // the next probe goes out after a second and is answered
        return controller->Health().State() == TState::Live;
    }));
    EXPECT_EQ(changes.back(), DRO_SUCCESS);
    EXPECT_FALSE(controller->Health().BackedOff());
    EXPECT_EQ(Polls(), 5u) << "one probe a second, each answered or not";
    EXPECT_EQ(controller->Health().Timeouts(), 4) << "three polls and one unanswered probe";
    const std::size_t before = Polls();
    controller->DROTimer(); // a normal poll again: sent and answered at once
    EXPECT_EQ(Polls(), before + 1);
    EXPECT_EQ(changes.back(), DRO_SUCCESS);

    Board()->InjectFault(sim::Fault::BadCrc);
    controller->DROTimer();
    Board()->InjectFault(sim::Fault::NotAccepted);
    controller->DROTimer();
    EXPECT_EQ(Line(), "Live \u00b7 time-outs 4 \u00b7 CRC 1 \u00b7 refused 1 \u00b7 "
                      "reconnects 0");
}

// While backed off, the operator's command goes out at once; its answer ends the back-off.
TEST_F(Link, OperatorCommandGoesOutAtOnceWhileBackedOff) {
    ConnectBoard();
    Board()->InjectFault(sim::Fault::NoReply, 3);
    for (int i = 0; i < 3; ++i)
        controller->DROTimer();
    ASSERT_TRUE(controller->Health().BackedOff());
    Board()->ClearRequests();
    EXPECT_EQ(controller->SetZero(1), DRO_SUCCESS);
    EXPECT_EQ(Sent(), std::vector<TBytes>({{0x24, DRO_SET_ZERO, 1, 1, 0xEF}}));
    EXPECT_FALSE(controller->Health().BackedOff());
}

// The board goes away; the first attempt finds it still off, the second brings the link
// back and the controller up to date, all without a message box.
TEST_F(Link, LostLinkIsReconnectedWithTheWholeConnectSequence) {
    ConnectBoard();
    controller->mDROTimer().start();
    std::vector<int> events;
    controller->SetOnDRODisconnected([&](TDROController&, int code) { events.push_back(-code); });
    controller->SetOnDROConnected([&](TDROController&, int code) { events.push_back(code); });
    manager.SetReachable("98:D3:31:F0:0D:01", false);
    const auto lost = Board();
    lost->Stop(); // the controller is switched off

    ASSERT_TRUE(WaitFor([&] { return Has("Link lost"); }));
    EXPECT_EQ(events, std::vector<int>{-DRO_LINK_AUTOMATIC});
    EXPECT_FALSE(controller->mDROTimer().isActive());
    EXPECT_EQ(Line().rfind("Reconnecting\u2026 (attempt 1)", 0), 0u) << Line();
    ASSERT_TRUE(WaitFor([&] { return Line().find("attempt 2") != std::string::npos; }));
    EXPECT_EQ(Line().rfind("Reconnecting\u2026 (attempt 2), last: The controller is switched off "
                           "or out of range",
                           0),
              0u)
        << Line();
    EXPECT_EQ(controller->ReconnectTimer().interval(), 2000);

    manager.SetReachable("98:D3:31:F0:0D:01", true);
    ASSERT_TRUE(WaitFor([&] { return controller->isConnected(); }));
    EXPECT_EQ(events, (std::vector<int>{-DRO_LINK_AUTOMATIC, DRO_LINK_AUTOMATIC}));
    EXPECT_NE(Board(), lost);
    const std::vector<TBytes> sent = Sent();
    ASSERT_GE(sent.size(), 10u);
    EXPECT_EQ(sent[0], (TBytes{0x24, 0x05, 0x00, 0xEF})) << "device information first";
    for (std::uint8_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(sent[1 + 3 * axis][1], DRO_SET_PARAMS);
        EXPECT_EQ(sent[2 + 3 * axis][1], DRO_SET_DIVIDER_INDEX);
        EXPECT_EQ(sent[3 + 3 * axis][1], DRO_SET_BUZZER_STATE);
    }
    EXPECT_TRUE(controller->mDROTimer().isActive()) << "and the poll goes on";
    EXPECT_EQ(controller->Health().Reconnects(), 1);
    EXPECT_EQ(Line().rfind("Live", 0), 0u) << Line();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(Has("Connection failed: The controller is switched off or out of range"));
}

TEST_F(Link, AdapterSwitchedOffDuringReconnectionIsSaidOnTheLine) {
    ConnectBoard();
    manager.SetAdapterPresent(false);
    Board()->Stop();
    controller->DROTimer();
    ASSERT_TRUE(WaitFor([&] { return Line().find("attempt 2") != std::string::npos; }));
    EXPECT_EQ(Line().rfind("Reconnecting\u2026 (attempt 2), last: No Bluetooth adapter found", 0),
              0u)
        << Line();
    EXPECT_TRUE(messages.shown.empty());
    manager.SetAdapterPresent(true);
    ASSERT_TRUE(WaitFor([&] { return controller->isConnected(); }));
}

// The operator's Disconnect, the boot-loader jump and a switched-off setting end the wish for
// a link: nothing reconnects.
TEST_F(Link, NoReconnectionWithoutTheWish) {
    ConnectBoard();
    EXPECT_EQ(controller->Disconnect(), DRO_SUCCESS);
    controller->DROTimer();
    EXPECT_FALSE(controller->ReconnectTimer().isActive());
    EXPECT_EQ(Line().rfind("Not connected: disconnected", 0), 0u) << Line();

    ConnectBoard();
    EXPECT_EQ(controller->JumpBootloader(), DRO_SUCCESS); // the board then closes the link
    ASSERT_TRUE(WaitFor([&] { return !controller->isConnected(); }));
    controller->DROTimer();
    EXPECT_FALSE(controller->ReconnectTimer().isActive());

    ConnectBoard();
    controller->SetAutoReconnect(false);
    Board()->Stop();
    ASSERT_TRUE(WaitFor([&] { return !controller->isConnected(); }));
    controller->DROTimer();
    EXPECT_FALSE(controller->ReconnectTimer().isActive());
    EXPECT_EQ(Line().rfind("Link lost", 0), 0u) << Line();
    controller->SetAutoReconnect(true); // switched on again: the search starts
    EXPECT_TRUE(controller->ReconnectTimer().isActive());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
