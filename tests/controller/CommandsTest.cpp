// Every command against the simulated board: the exact request, and the result for an
// accepted, a refused, a silent and a corrupted reply.

#include "ControllerFixture.h"
#include "IniFile.h"
#include "ScriptedLink.h"

#include <functional>

namespace {

using sim::Fault;

// Keep this order: kFault and kOutcome below and each case's results array are all indexed by
// Outcome, so a new outcome must be added to all four at the same position.
enum Outcome { Accepted, Refused, Silent, Corrupt };

// One row of the table that EveryCommand runs: the call to make on a connected controller, the
// exact bytes it must put on the wire, and the return code expected for each Outcome.
struct CommandCase {
    const char* name;
    std::function<int(TDROController&)> call;
    TBytes request;
    std::array<int, 4> results; // per outcome
};

// The usual mapping: an accepted reply gives success, a refusal gives DRO_ERR_NOT_ACCEPTED, and
// both a missing and a corrupted reply count as a failed send.
constexpr std::array<int, 4> kStandard{DRO_SUCCESS, DRO_ERR_NOT_ACCEPTED, DRO_ERR_SEND_FAIL,
                                       DRO_ERR_SEND_FAIL};

// Builds a request as the tests expect it on the wire: 0x24, the command, the payload length in
// one byte, the payload, then 0xEF. For example Frame(6, {1}) gives the five bytes {0x24, 0x06,
// 0x01, 0x01, 0xEF}; a payload over 255 bytes would wrap the length byte.
TBytes Frame(std::uint8_t cmd, const TBytes& payload) {
    TBytes f(payload.size() + 4);
    f[0] = 0x24;
    f[1] = cmd;
    f[2] = static_cast<std::uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), f.begin() + 3);
    f.back() = 0xEF;
    return f;
}

// Expected SetParams payload for an axis whose parameters are still the controller's defaults; the
// first byte is the axis, and the rest must match the controller's encoding byte for byte.
TBytes DefaultParamsPayload(std::uint8_t axis) {
    TBytes p{axis, 0xAC, 0x0D, 0,    0,    0xA0, 0x0F, 0,    0,    0x58, 0x1B, 0,    0,
             0xF4, 0x01, 0,    0,    0xDC, 0x05, 0,    0,    0xDC, 0x05, 0,    0,    0x2C,
             0x01, 0,    0,    0xB8, 0x0B, 0,    0,    0x01, 0,    0,    0,    0x01, 0,
             0,    0,    0x20, 0x1C, 0,    0,    1,    0,    2,    0,    3,    0,    4,
             0,    5,    0,    6,    0,    8,    0,    12,   0,    24,   0,    100,  0};
    return p;
}

// Built once on first use and shared by the test body and CaseName. Multi-byte values go low byte
// first: SetCustomDivider(0, 300) sends 0x2C, 0x01 because 300 is 0x012C, and SetR0xValue(0, -1.5)
// sends -2 as eight two's-complement bytes FE FF ... FF. The number of rows must equal the end of
// testing::Range in INSTANTIATE_TEST_SUITE_P.
const std::vector<CommandCase>& Commands() {
    static const std::vector<CommandCase> cases = {
        {"SetZero",
         [](TDROController& c) { return c.SetZero(0); },
         {0x24, 0x02, 0x01, 0x00, 0xEF},
         kStandard},
        {"SetTransmission", [](TDROController& c) { return c.SetTransmission(0, 1, 2, 4000); },
         Frame(3, {0x00, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0xA0, 0x0F, 0, 0}), kStandard},
        {"SetNextDivider", [](TDROController& c) { return c.SetNextDivider(1); }, Frame(6, {1}),
         kStandard},
        {"SetPrevDivider", [](TDROController& c) { return c.SetPrevDivider(2); }, Frame(7, {2}),
         kStandard},
        {"SetDividerIndex", [](TDROController& c) { return c.SetDividerIndex(1, 9); },
         Frame(8, {1, 9}), kStandard},
        {"SetCustomDivider", [](TDROController& c) { return c.SetCustomDivider(0, 300); },
         Frame(9, {0x00, 0x2C, 0x01}), kStandard},
        {"SetBuzzerState", [](TDROController& c) { return c.SetBuzzerState(2, 1); },
         Frame(10, {2, 1}), kStandard},
        {"GetDROParams",
         [](TDROController& c) { return c.GetDROParams(1); },
         Frame(11, {1}),
         {DRO_SUCCESS, DRO_ERR_NOT_ACCEPTED, DRO_ERR_NOT_ACCEPTED, DRO_ERR_NOT_ACCEPTED}},
        {"SetParams", [](TDROController& c) { return c.SetParams(0, c.axis(0)->Params()); },
         Frame(12, DefaultParamsPayload(0)), kStandard},
        {"SetEncoderResolution",
         [](TDROController& c) { return c.SetEncoderResolution(2, 0x01020304); },
         Frame(13, {2, 0x04, 0x03, 0x02, 0x01}), kStandard},
        {"SetAxisFlags", [](TDROController& c) { return c.SetAxisFlags(1, 0x40, 1); },
         Frame(16, {0x01, 0x01, 0x40}), kStandard},
        {"SetR0xValue", [](TDROController& c) { return c.SetR0xValue(0, -1.5); },
         Frame(17, {0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), kStandard},
        {"GetUID",
         [](TDROController& c) {
             // Out-parameters only: these rows check the request and the return code, not what is
             // read back.
             std::uint8_t s;
             TUID u;
             return c.GetUID(s, u);
         },
         Frame(18, {}), kStandard},
        {"SetR0x", [](TDROController& c) { return c.SetR0x(2); }, Frame(20, {2}), kStandard},
        {"SetW0xValue",
         [](TDROController& c) { return c.SetW0xValue(1, true, 0x1122334455667788); },
         Frame(21, {0x01, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}), kStandard},
        {"GetR0x",
         [](TDROController& c) {
             std::int64_t v;
             return c.GetR0x(0, v);
         },
         Frame(22, {0}), kStandard},
        {"GetW0x",
         [](TDROController& c) {
             std::int64_t v;
             return c.GetW0x(2, v);
         },
         Frame(23, {2}), kStandard},
        {"SetHC05Config", [](TDROController& c) { return c.SetHC05Config(); }, Frame(24, {}),
         kStandard},
        {"ReadControllerInfo", [](TDROController& c) { return c.ReadControllerInfo(); },
         Frame(1, {}), kStandard},
        // the status code is not examined here
        {"GetDeviceInfo",
         [](TDROController& c) {
             // Here a refused reply still returns DRO_SUCCESS, while silence and corruption give
             // DRO_ERR_NOT_ACCEPTED rather than a send failure.
             TDeviceInfo d;
             return c.GetDeviceInfo(d);
         },
         Frame(5, {}),
         {DRO_SUCCESS, DRO_SUCCESS, DRO_ERR_NOT_ACCEPTED, DRO_ERR_NOT_ACCEPTED}},
        {"JumpBootloader",
         [](TDROController& c) { return c.JumpBootloader(); },
         Frame(99, {}),
         {DRO_SUCCESS, DRO_SUCCESS, DRO_ERR_SEND_FAIL, DRO_ERR_CRC}},
    };
    return cases;
}

// Parameterised over a pair (row index into Commands(), Outcome); gtest builds a fresh
// ControllerTest fixture for each pair.
class EveryCommand : public ControllerTest,
                     public testing::WithParamInterface<std::tuple<int, Outcome>> {};

TEST_P(EveryCommand, RequestBytesAndResult) {
    const auto [index, outcome] = GetParam();
    const CommandCase& c = Commands()[static_cast<std::size_t>(index)];
    ConnectBoard();
    // Indexed by Outcome, so this array must keep the enum's order.
    static const Fault kFault[] = {Fault::None, Fault::NotAccepted, Fault::NoReply, Fault::BadCrc};
    Board()->InjectFault(kFault[outcome]);
    EXPECT_EQ(c.call(*controller), c.results[outcome]) << c.name;
    // Exactly one request per call: no command may retry or send a second frame, not even after a
    // silent or corrupted reply.
    ASSERT_EQ(Sent().size(), 1u) << c.name;
    EXPECT_EQ(Sent()[0], c.request) << c.name;
}

// Names each instance after its row and outcome, for example SetZero_Silent. gtest needs these
// names to be unique and made only of letters, digits and underscores, which holds while row names
// stay that way.
std::string CaseName(const testing::TestParamInfo<std::tuple<int, Outcome>>& info) {
    static const char* const kOutcome[] = {"Accepted", "Refused", "Silent", "Corrupt"};
    return std::string(Commands()[static_cast<std::size_t>(std::get<0>(info.param))].name) + "_" +
           kOutcome[std::get<1>(info.param)];
}

// 21 rows times 4 outcomes gives 84 tests. The end of Range is exclusive and must equal
// Commands().size(); otherwise rows are skipped or read past the end of the table.
INSTANTIATE_TEST_SUITE_P(Commands, EveryCommand,
                         testing::Combine(testing::Range(0, 21),
                                          testing::Values(Accepted, Refused, Silent, Corrupt)),
                         CaseName);

// Only axes 0 to 2 exist: every per-axis command must return DRO_ERR_INVALID_AXIS for axis 3 (and
// for 255 in SetParams) without sending anything.
TEST_F(ControllerTest, AxisThreeIsRefusedBeforeAnythingHappens) {
    ConnectBoard();
    std::int64_t value = 0;
    const std::vector<std::function<int()>> calls = {
        [&] { return controller->SetZero(3); },
        [&] { return controller->SetTransmission(3, 1, 1, 1); },
        [&] { return controller->SetNextDivider(3); },
        [&] { return controller->SetPrevDivider(3); },
        [&] { return controller->SetDividerIndex(3, 0); },
        [&] { return controller->SetCustomDivider(3, 5); },
        [&] { return controller->SetBuzzerState(3, 1); },
        [&] { return controller->GetDROParams(3); },
        [&] { return controller->SetParams(255, controller->axis(0)->Params()); },
        [&] { return controller->SetEncoderResolution(3, 1); },
        [&] { return controller->SetAxisFlags(3, 0x40, 1); },
        [&] { return controller->SetR0xValue(3, 1.0); },
        [&] { return controller->SetR0x(3); },
        [&] { return controller->SetW0xValue(3, true, 1); },
        [&] { return controller->GetR0x(3, value); },
        [&] { return controller->GetW0x(3, value); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(call(), DRO_ERR_INVALID_AXIS);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ControllerTest, CustomDividerIsStoredFirstAndSavedOnAcceptance) {
    ConnectBoard();
    Board()->InjectFault(Fault::NotAccepted);
    EXPECT_EQ(controller->SetCustomDivider(0, 300), DRO_ERR_NOT_ACCEPTED);
    // The new value stays in memory even though the board refused it; only the INI file waits for
    // an acceptance.
    EXPECT_EQ(controller->mGetCustomDivider(0), 300);
    EXPECT_EQ(
        TIniFile(controller->SettingsFileName()).ReadInteger("DROAxis_0DRO", "CustomDivider", -1),
        -1)
        << "nothing saved when refused";
    EXPECT_EQ(controller->SetCustomDivider(0, 301), DRO_SUCCESS);
    EXPECT_EQ(
        TIniFile(controller->SettingsFileName()).ReadInteger("DROAxis_0DRO", "CustomDivider", -1),
        301);
    // The simulated board keeps the custom divider in dividers[9], so this shows that the accepted
    // value reached the board.
    EXPECT_EQ(
        Board()->WithBoard([](sim::Board& b, double) { return b.Axis(0).params.dividers[9]; }),
        301);
}

// There is no ConnectBoard here, so every send fails; the axis flag still follows the requested
// state, set by 1 and cleared by 0.
TEST_F(ControllerTest, BuzzerBitChangesEvenWithTheLinkDown) {
    EXPECT_EQ(controller->SetBuzzerState(2, 1), DRO_ERR_SEND_FAIL);
    EXPECT_EQ(controller->axis(2)->mGetFlags(), flBUZZER_ENABLED);
    EXPECT_EQ(controller->SetBuzzerState(2, 0), DRO_ERR_SEND_FAIL);
    EXPECT_EQ(controller->axis(2)->mGetFlags(), 0);
}

TEST_F(ControllerTest, ReferenceValueRoundsHalvesToEvenAndIsKeptWhenRefused) {
    ConnectBoard();
    struct Case {
        double value;
        std::int64_t sent;
    };
    // Halves round to the even neighbour: 2.5 to 2, 3.5 to 4 and -1.5 to -2. The rounded value
    // goes into the axis parameters and the INI file before the board answers, so a refusal leaves
    // it in place.
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{-1.5, -2}}) {
        Board()->InjectFault(Fault::NotAccepted);
        EXPECT_EQ(controller->SetR0xValue(0, c.value), DRO_ERR_NOT_ACCEPTED);
        EXPECT_EQ(controller->axis(0)->Params().R0x, c.sent);
        EXPECT_EQ(TIniFile(controller->SettingsFileName()).ReadInt64("DROAxis_0DRO", "R0x", 99),
                  c.sent);
        const TBytes request = Sent().back();
        std::int64_t onWire = 0;
        // Bytes 4 to 11 hold the value low byte first, after the start byte, the command, the
        // length and the axis. Reading from the top byte down rebuilds it: FE FF FF FF FF FF FF FF
        // gives -2.
        for (int i = 7; i >= 0; --i)
            onWire = (onWire << 8) | request[4 + i];
        EXPECT_EQ(onWire, c.sent);
    }
}

TEST_F(ControllerTest, ValuesReadBackGoIntoTheAxis) {
    ConnectBoard();
    Board()->WithBoard([](sim::Board& b, double) {
        b.Axis(1).r0 = -123456789012;
        b.Axis(1).w0 = 4242;
        b.Uid() = {0x11223344, 0x55667788, 0x99AABBCC};
        b.Axis(2).params.numerator = 7;
        b.Axis(2).params.dividers[3] = 17;
        b.Axis(2).params.levels[1].deviation = 1234;
        return 0;
    });
    std::int64_t value = 0;
    EXPECT_EQ(controller->GetR0x(1, value), DRO_SUCCESS);
    EXPECT_EQ(value, -123456789012);
    // A successful read both fills the out-parameter and stores the value in the axis.
    EXPECT_EQ(controller->axis(1)->Params().R0x, -123456789012);
    controller->axis(1)->SetWCurrent(3);
    EXPECT_EQ(controller->GetW0x(1, value), DRO_SUCCESS);
    // GetW0x writes into the work-piece slot chosen by SetWCurrent, here slot 3.
    EXPECT_EQ(controller->axis(1)->Params().W0xList[3]->IntValue(), 4242);

    std::uint8_t status = 0xFF;
    TUID uid;
    EXPECT_EQ(controller->GetUID(status, uid), DRO_SUCCESS);
    EXPECT_EQ(uid.ID, (std::array<std::uint32_t, 3>{0x11223344, 0x55667788, 0x99AABBCC}));
    EXPECT_EQ(status, 0);

    // Set locally before the read, to show that GetDROParams replaces transmission, dividers and
    // warn levels but leaves R0x alone.
    controller->axis(2)->Params().R0x = 5;
    EXPECT_EQ(controller->GetDROParams(2), DRO_SUCCESS);
    const TAxisParams& p = controller->axis(2)->Params();
    EXPECT_EQ(p.Transmission->Numerator, 7u);
    EXPECT_EQ(p.mGetDivider(3), 17);
    EXPECT_EQ(p.PositionMonitor->WarnLevel[1].Deviation, 1234u);
    EXPECT_EQ(p.R0x, 5);

    // refused or lost read-backs change nothing
    Board()->InjectFault(Fault::NotAccepted);
    // A refused read must leave the out-parameter as it was; 1 is a value the board does not hold.
    value = 1;
    EXPECT_EQ(controller->GetR0x(1, value), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(value, 1);
}

TEST_F(ControllerTest, WorkPieceValueIsStoredAndSavedOnlyOnAcceptance) {
    ConnectBoard();
    controller->axis(1)->SetWCurrent(2);
    Board()->InjectFault(Fault::NoReply);
    EXPECT_EQ(controller->SetW0xValue(1, false, 777), DRO_ERR_SEND_FAIL);
    // The first send gets no reply and leaves slot 2 at 0. The next send is accepted, and only
    // then is 777 stored in the axis and written under that slot's own INI section.
    EXPECT_EQ(controller->axis(1)->Params().W0xList[2]->IntValue(), 0);
    EXPECT_EQ(controller->SetW0xValue(1, false, 777), DRO_SUCCESS);
    EXPECT_EQ(controller->axis(1)->Params().W0xList[2]->IntValue(), 777);
    EXPECT_EQ(TIniFile(controller->SettingsFileName()).ReadInt64("DROAxis_1.W2", "IntValue", 0),
              777);
}

// A reply for axis 1 to a request for axis 2 is refused; the board never answers so, so a
// scripted reply stands in.
TEST(GetDROParams, ReplyForAnotherAxisIsRefused) {
    TempFolder folder;
    ScriptedManager manager;
    TDROController controller(manager, folder.path());
    TDeviceInfo dc;
    ASSERT_EQ(controller.Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
    // 65 bytes of 0x01 make a reply of the expected size whose axis byte says 1 while the request
    // is for axis 2.
    TBytes data(65, 0x01); // data byte 0 is the axis: 1
    manager.last->script = {{{0, ReplyFrame(11, 0, data)}}};
    EXPECT_EQ(controller.GetDROParams(2), DRO_ERR_NOT_ACCEPTED);
    // The axis keeps the encoder resolution it had before the reply, so no field of the mismatched
    // reply was applied.
    EXPECT_EQ(controller.axis(2)->mGetEncoderResolution(), 7200u);
}

TEST_F(ControllerTest, DeviceInformationIsDecodedAndListed) {
    ConnectBoard();
    Board()->WithBoard([](sim::Board& b, double) {
        b.Identity().compilationDate = sim::Bytes(22, '7');
        b.Identity().firmwareName = {'D', 'R', 'O', 0xE9};
        return 0;
    });
    Board()->InjectFault(Fault::NotAccepted); // status not 0: decoded all the same
    TDeviceInfo dc;
    EXPECT_EQ(controller->GetDeviceInfo(dc), DRO_SUCCESS);
    EXPECT_EQ(dc.CompilationDate, std::string(22, '7'));
    // The byte 0xE9 in the firmware name comes back as its two-byte UTF-8 form, so name bytes are
    // taken as Latin-1 and converted.
    EXPECT_EQ(dc.FirmwareName, "DRO\xC3\xA9");
    EXPECT_EQ(debug.lines,
              (std::vector<std::string>{std::string(32, '-'),
                                        "DRO controller information:", "Firmware name: DRO\xC3\xA9",
                                        "Firmware version: V0.3.4", "Hardware version: V1.0",
                                        "Compilation date: " + std::string(22, '7'),
                                        std::string(45, '-'), "Axis count : 3"}));

    // The zero byte at index 11 ends the date: the 11 characters before it are kept and the
    // trailing 'x' is dropped.
    Board()->WithBoard([](sim::Board& b, double) {
        b.Identity().compilationDate = {'1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', '0', '1', 0,   'x'};
        return 0;
    });
    EXPECT_EQ(controller->GetDeviceInfo(dc), DRO_SUCCESS);
    EXPECT_EQ(dc.CompilationDate, "12345678901");

    Board()->InjectFault(Fault::NoReply);
    debug.lines.clear();
    TDeviceInfo untouched;
    untouched.AxisCount = 42;
    // With no reply the call fails as not accepted, leaves the caller's struct unchanged and logs
    // a single error line.
    EXPECT_EQ(controller->GetDeviceInfo(untouched), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(untouched.AxisCount, 42);
    EXPECT_EQ(debug.lines, (std::vector<std::string>{"Error on  transfer"}));
}

TEST_F(ControllerTest, UpdateParamsSendsTheThreeParameterSetsAndSaves) {
    ConnectBoard();
    controller->axis(1)->mGetTransmission().Numerator = 3;
    Board()->InjectFault(Fault::NoReply, 2); // axes 0 and 1 lost; the result is axis 2's
    EXPECT_EQ(controller->UpdateParams(), DRO_SUCCESS);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u) << "no fixed transmission for axis 1";
    for (std::uint8_t axis = 0; axis < 3; ++axis) {
        // Byte 1 is the command and byte 3 the axis, so the three parameter sets went out in axis
        // order 0, 1, 2.
        EXPECT_EQ(sent[axis][1], DRO_SET_PARAMS);
        EXPECT_EQ(sent[axis][3], axis);
    }
    // The numerator changed in memory before the call is saved, even though two of the three sends
    // were lost.
    EXPECT_EQ(TIniFile(controller->SettingsFileName())
                  .ReadInteger("DROAxis_1Transmission", "Numerator", 0),
              3);

    // With all three replies lost, the result (the last axis's) becomes a send failure.
    Board()->InjectFault(Fault::NoReply, 3);
    EXPECT_EQ(controller->UpdateParams(), DRO_ERR_SEND_FAIL);
}

TEST_F(ControllerTest, UnusedCommands) {
    ConnectBoard();
    try {
        controller->SetPositionMonitorParams(0, 1, 2, 3, 4, 5, 6);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "not implemented yet");
    }
    EXPECT_TRUE(Sent().empty());
}

TEST(BootCommand, SendsOnlyTheHeaderUnframed) {
    TempFolder folder;
    ScriptedManager manager;
    TDROController controller(manager, folder.path());
    FakePane debug;
    controller.SetDebugMemo(&debug);
    TDeviceInfo dc;
    ASSERT_EQ(controller.Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
    // A reply of 42 bytes of 0x55 is not accepted, which gives DRO_ERR_NOT_ACCEPTED while "Data
    // received" is still logged.
    manager.last->script = {{{0, TBytes(42, 0x55)}}};
    const TBytes data(100, 0x77);
    EXPECT_EQ(controller.BootCommand(0x01, 0x0203, 0x0405, 0x06070809, data.data(), 100, 37),
              DRO_ERR_NOT_ACCEPTED);
    // Only the nine-byte header is sent, with no framing bytes and none of the 100 data bytes: the
    // command byte, then 0x0203, 0x0405 and 0x06070809, each low byte first.
    EXPECT_EQ(manager.last->sent.back(),
              (TBytes{0x01, 0x03, 0x02, 0x05, 0x04, 0x09, 0x08, 0x07, 0x06}));
    EXPECT_EQ(debug.lines.back(), "Data received");
}

} // namespace
