// Device lookup, connecting with the start-up sequence, disconnecting, and destruction.

#include "ControllerFixture.h"
#include "IniFile.h"

namespace {

using sim::Fault;

// Five paired devices: two carry exactly the default name, one differs only in case, and the entry
// marked false is the one the Off test cannot reach.
class Lookup : public ControllerTest {
protected:
    Lookup()
        : ControllerTest({{"Phone", "11:11:11:11:11:11"},
                          {"MIRVO_DRO", "22:22:22:22:22:22"},
                          {"mirvo_dro", "33:33:33:33:33:33"},
                          {"MIRVO_DRO", "44:44:44:44:44:44"},
                          {"Off", "55:55:55:55:55:55", false}}) {}
};

TEST_F(Lookup, ListSelectsTheLastMatchAndFindTakesTheFirst) {
    FakeDeviceList list;
    list.items = {"stale"};
    // GetKnownDevices replaces the list's old items and selects the last entry matching the
    // configured name, index 3. FindBTDevice instead returns the first match, the device at
    // 22:22:22:22:22:22.
    controller->GetKnownDevices(list);
    EXPECT_EQ(list.items,
              (std::vector<std::string>{"Phone", "MIRVO_DRO", "mirvo_dro", "MIRVO_DRO", "Off"}));
    EXPECT_EQ(list.selected, 3);
    EXPECT_EQ(controller->FindBTDevice("MIRVO_DRO")->Address(), "22:22:22:22:22:22");
    EXPECT_EQ(controller->FindBTDevice("mirvo_dro")->Address(), "33:33:33:33:33:33");
    EXPECT_TRUE(controller->DeviceFound());
    EXPECT_TRUE(messages.shown.empty());

    // With no entry of that name, the selection is cleared to -1.
    controller->SetBTDeviceName("Nobody");
    controller->GetKnownDevices(list);
    EXPECT_EQ(list.selected, -1);
}

TEST_F(Lookup, NamesAreComparedExactly) {
    // Matching is case-sensitive, and a failed lookup shows a message to the user.
    EXPECT_EQ(controller->FindBTDevice("Mirvo_Dro"), nullptr);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"nichts gefunden"});
}

TEST_F(Lookup, DiscoveredDevicesAreSearchedAfterThePairedOnes) {
    // Finishing a discovery logs each new device as address and name, and those devices are
    // searched when no paired device matches.
    manager.FinishDiscovery({{"Lathe", "66:66:66:66:66:66"}});
    EXPECT_EQ(debug.lines, std::vector<std::string>{"66:66:66:66:66:66: Lathe"});
    EXPECT_EQ(controller->FindBTDevice("Lathe")->Address(), "66:66:66:66:66:66");
}

TEST_F(ControllerTest, WithoutPairedDevicesNothingIsFound) {
    sim::SimBluetoothManager empty(std::vector<sim::DeviceEntry>{});
    TDROController lonely(empty, folder.path());
    lonely.SetUserMessages(&messages);
    // Discovered devices are not searched at all when nothing is paired.
    empty.FinishDiscovery({{"MIRVO_DRO", "98:D3:31:F0:0D:01"}});
    EXPECT_EQ(lonely.FindBTDevice("MIRVO_DRO"), nullptr);
    EXPECT_FALSE(lonely.DeviceFound());
    // One message for each of the two lookups, FindBTDevice and DeviceFound.
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"nichts gefunden", "nichts gefunden"}));
}

TEST_F(ControllerTest, NoAdapterIsExplained) {
    // Without an adapter the list stays empty, and two messages explain why.
    manager.SetAdapterPresent(false);
    FakeDeviceList list;
    controller->GetKnownDevices(list);
    EXPECT_TRUE(list.items.empty());
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Info: No Bluetooth adapter found",
                                                        "Switch on your bluetooth adapter"}));
}

TEST_F(ControllerTest, ConnectingToAnUnknownNameSendsNothing) {
    TDeviceInfo dc;
    // An unknown name stops Connect before it logs anything or opens a link, so no simulated board
    // is created.
    EXPECT_EQ(controller->Connect("Other", true, dc), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"nichts gefunden"});
    EXPECT_TRUE(debug.lines.empty());
    EXPECT_FALSE(controller->isConnected());
    EXPECT_EQ(Board(), nullptr);
}

TEST_F(Lookup, UnreachableControllerFailsWithAMessage) {
    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect("Off", true, dc), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(
        debug.lines,
        (std::vector<std::string>{
            "Connecting:", "Connection failed: The controller is switched off or out of range"}));
    EXPECT_EQ(messages.shown, std::vector<std::string>{
                                  "Connection failed, socket might be closed or not available"});
    EXPECT_FALSE(controller->isConnected());
    EXPECT_EQ(controller->Disconnect(), DRO_SUCCESS) << "the failed attempt's socket is released";
}

TEST_F(ControllerTest, ConnectBringsTheControllerUpToDate) {
    // Written before Create() re-creates the controller, so the file is read at construction: axis
    // 1 gets buzzer 8 and axis 2 gets divider index 5.
    WriteWholeFile(controller->SettingsFileName(),
                   "[DROAxis_1DRO]\nBuzzer=8\n[DROAxis_2Settings]\nCurrentDividerIndex=5\n");
    Create();
    int connected = 0;
    controller->SetOnDROConnected([&](TDROController& sender, int code) {
        EXPECT_EQ(&sender, controller.get());
        EXPECT_EQ(code, 0);
        ++connected;
    });
    int processed = 0;
    controller->SetProcessEvents([&] {
        EXPECT_EQ(debug.lines.back(), "Connecting:") << "the window can show it first";
        ++processed;
    });
    EXPECT_FALSE(controller->isConnected());

    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
    EXPECT_TRUE(controller->isConnected());
    EXPECT_EQ(connected, 1);
    // The process-events hook runs exactly once during Connect, after the first log line.
    EXPECT_EQ(processed, 1);
    EXPECT_TRUE(manager.LastSecure());
    EXPECT_EQ(manager.LastUuid(), "00001101-0000-1000-8000-00805f9b34fb");
    EXPECT_EQ(dc.FirmwareMinorVersion, 3);
    ASSERT_EQ(debug.lines.size(), 10u);
    EXPECT_EQ(debug.lines[0], "Connecting:");
    EXPECT_EQ(debug.lines[1], "DRO Connected");
    EXPECT_EQ(debug.lines[3], "DRO controller information:");

    const auto sent = Sent();
    // Ten requests in a fixed order: device info first, then for each axis its parameters, its
    // divider index and its buzzer state. Axis a's requests therefore sit at 1+3a, 2+3a and 3+3a,
    // and axis 2's divider request carries the 5 from the file.
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[0], (TBytes{0x24, 0x05, 0x00, 0xEF}));
    const std::uint8_t dividerIndex[] = {0, 0, 5};
    const std::uint8_t buzzer[] = {0, 0x08, 0};
    for (std::uint8_t axis = 0; axis < 3; ++axis) {
        const TBytes& params = sent[1 + 3 * axis];
        EXPECT_EQ(params[1], DRO_SET_PARAMS);
        EXPECT_EQ(params[3], axis);
        EXPECT_EQ(sent[2 + 3 * axis], (TBytes{0x24, 0x08, 0x02, axis, dividerIndex[axis], 0xEF}));
        EXPECT_EQ(sent[3 + 3 * axis], (TBytes{0x24, 0x0A, 0x02, axis, buzzer[axis], 0xEF}));
    }
    EXPECT_EQ(controller->axis(1)->mGetFlags() & flBUZZER_ENABLED, flBUZZER_ENABLED);
    EXPECT_TRUE(controller->mDROTimer().isActive()) << "the poll starts with the link";
}

TEST_F(ControllerTest, FailingStartUpCommandsStillConnect) {
    // Ten refusals cover every start-up request, and Connect still reports success.
    manager.SetControllerSetup(
        [](sim::ControllerSimulator& board) { board.InjectFault(Fault::NotAccepted, 10); });
    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
}

TEST_F(ControllerTest, DisconnectTwice) {
    ConnectBoard();
    int disconnected = 0;
    controller->SetOnDRODisconnected([&](TDROController&, int code) {
        EXPECT_EQ(code, 0);
        ++disconnected;
    });
    // Started so that the test can check that Disconnect stops the poll.
    controller->mDROTimer().start();
    const auto board = Board(); // the socket keeps the board only while it exists
    EXPECT_EQ(controller->Disconnect(), DRO_SUCCESS);
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_FALSE(controller->mDROTimer().isActive());
    EXPECT_EQ(debug.lines, (std::vector<std::string>{"Close socket", "Free socket"}));
    // The second call has no link to close and returns DRO_ERR_NOT_ACCEPTED.
    EXPECT_EQ(controller->Disconnect(), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(disconnected, 2) << "the owner hears of every disconnect, to bring all down";
    EXPECT_TRUE(board->Requests().empty()) << "nothing is sent when disconnecting";

    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect("MIRVO_DRO", true, dc), DRO_SUCCESS) << "and back again";
}

// The peer closed the link and the poll has not noticed yet when the operator connects again:
// the poll ticking while the new link opens must not take the new, still closed socket for the
// lost one (it used to free it under the opening, and the program crashed).
TEST_F(ControllerTest, ConnectingAgainBeforeALossIsNoticed) {
    ConnectBoard();
    controller->mDROTimer().start();
    Board()->InjectFault(Fault::CloseMidReply);
    // This tick reads a reply that the board closes midway, leaving a lost link the controller has
    // not yet acted on.
    controller->DROTimer();
    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
    EXPECT_TRUE(controller->isConnected());
    // A second tick, now on the new link, which the controller must keep.
    controller->DROTimer();
    EXPECT_TRUE(controller->isConnected()) << "the new link is kept";
}

TEST_F(ControllerTest, DestructionSavesThenSwitchesTheBuzzerOffAndClosesTheLink) {
    ConnectBoard();
    controller->SetBuzzerState(0, 1);
    controller->SetBuzzerState(1, 1);
    // Cleared so that only what destruction sends is counted: one buzzer-off for axis 0 and
    // nothing for axis 1.
    Board()->ClearRequests();
    const auto board = Board();
    controller.reset();
    ASSERT_EQ(board->Requests().size(), 1u);
    EXPECT_EQ(board->Requests()[0].bytes, (TBytes{0x24, 0x0A, 0x02, 0x00, 0x00, 0xEF}));
    const TIniFile saved(ControllerSettingsPath(folder.path()));
    EXPECT_EQ(saved.ReadInteger("DROAxis_0DRO", "Buzzer", -1), 8) << "saved before switching off";
    EXPECT_EQ(saved.ReadInteger("DROAxis_1DRO", "Buzzer", -1), 8);
    // The board notices the closed link on its own thread, so it is polled up to 100 times, 5 ms
    // apart.
    for (int i = 0; i < 100 && board->Serving(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(board->Serving()) << "the link was closed";
}

TEST_F(ControllerTest, SettingsOfTheLink) {
    // Work-piece index 9 is out of range: loading reports it and the index falls back to 0, which
    // is the value saved later.
    WriteWholeFile(controller->SettingsFileName(),
                   "[Connection]\nBTDeviceName=Shop DRO\n[Settings]\nControllerBuzzer=1\n"
                   "[DROAxis_1Settings]\nCurrentW0Index=9\n");
    Create();
    EXPECT_EQ(controller->BTDeviceName(), "Shop DRO");
    EXPECT_TRUE(controller->ControllerBuzzer());
    EXPECT_EQ(controller->SettingsLoadError(), "Work piece index out of bounds");
    // Axes beyond the three give a null pointer.
    EXPECT_EQ(controller->axis(5), nullptr);
    controller->SetBTDeviceName("Other");
    controller->mDROTimer().setInterval(300);
    controller->SaveSettings();
    const TIniFile saved(controller->SettingsFileName());
    EXPECT_EQ(saved.ReadString("Connection", "BTDeviceName", ""), "Other");
    EXPECT_EQ(saved.ReadInteger("Settings", "TimerInterval", 0), 300);
    EXPECT_EQ(saved.ReadInteger("DROAxis_1Settings", "CurrentW0Index", -1), 0);
}

} // namespace
