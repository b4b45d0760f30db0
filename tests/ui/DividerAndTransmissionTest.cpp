// The divider page, the custom divider and the transmission page over the simulated board.

#include "IniFile.h"
#include "NumberBox.h"
#include "WindowFixture.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

// Command codes; the expected request frames carry them in their second byte.
constexpr std::uint8_t kSetDividerIndex = 8, kSetCustomDivider = 9, kSetParams = 12;

class Dividers : public WindowTest {
protected:
    // Leaves axis 1 at slot 7 (divider 12), opens the divider page by clicking row 1's divider,
    // and drains the requests so far, so each test sees only the requests it causes.
    Dividers() {
        Create();
        Poll([](sim::Board& b, double now) {
            b.SetPosition(1, 1000, now);
            b.Axis(1).slot = 7; // 12
        });
        Row(1).Divider->click();
        TakeRequests();
    }
    QListWidget* List() const { return Control<QListWidget>("lbDivider"); }
    // Emits the double-click signal directly, since the test makes no real mouse events.
    void DoubleClick(int slot) {
        List()->setCurrentRow(slot);
        emit List()->itemDoubleClicked(List()->item(slot));
    }
    // The whole config file as bytes, compared before and after a save that must not write.
    std::string SavedFile() const { return ReadWholeFile(folder.file("DROconfig.ini")); }
};

// The ten slots are listed in order, slot 9 being the custom divider at 100; both opening from the
// row and reopening through the tabDivSel action select slot 7, the one in force.
TEST_F(Dividers, PageShowsTheAxisSlotsAndTheOneInForce) {
    QStringList texts;
    for (int slot = 0; slot < 10; ++slot)
        texts << List()->item(slot)->text();
    EXPECT_EQ(texts, QStringList({"1", "2", "3", "4", "5", "6", "8", "12", "24", "100"}));
    EXPECT_EQ(List()->currentRow(), 7);
    EXPECT_EQ(Button("btnEditCustomDivValue")->text(), QStringLiteral("edit"));
    EXPECT_EQ(Box("nbUserDivider")->text(), QStringLiteral("100"));
    form->ChangeAction(QStringLiteral("tabMain"))->trigger();
    form->ChangeAction(QStringLiteral("tabDivSel"))->trigger(); // opens on the slot in force
    EXPECT_EQ(List()->currentRow(), 7);
}

// Choosing slot 3 sends axis 1 and slot 3 and returns to the main page, but the model keeps index
// 7 until the next poll reports the new slot, whose divider reads 4.
TEST_F(Dividers, DoubleClickChoosesASlotOnTheController) {
    DoubleClick(7); // the slot in force: nothing to send
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));

    Row(1).Divider->click();
    DoubleClick(3);
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kSetDividerIndex, {1, 3})});
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
    EXPECT_EQ(Link().axis(1)->mGetCurrentDividerIndex(), 7) << "the model waits for the poll";
    Poll();
    EXPECT_EQ(Text(Row(1).Divider), QStringLiteral("4"));
}

// Slot 7 with 360 sends only the custom value; slot 9 with 1000 also re-selects slot 9 so the
// controller uses the new value; a refused 65535 is still stored in the model and shown, but the
// file is left alone.
TEST_F(Dividers, CustomDivider) {
    struct Case {
        int slotInForce;
        bool accepted;
        std::uint16_t value;
    };
    for (const Case& c : {Case{7, true, 360}, Case{9, true, 1000}, Case{7, false, 65535}}) {
        Poll([&c](sim::Board& b, double) {
            b.Axis(1).slot = static_cast<std::uint8_t>(c.slotInForce);
        });
        Row(1).Divider->click();
        Button("btnEditCustomDivValue")->click();
        EXPECT_EQ(CurrentPage(), Tab("tabCustomDivEdit"));
        TakeRequests();
        const std::string before = SavedFile();
        if (!c.accepted)
            Board()->InjectFault(sim::Fault::NotAccepted);
        Box("nbUserDivider")->setText(QString::number(c.value));
        Button("btnSaveCustomDivider")->click();
        // The value goes out low byte first: 1000 is sent as 0xE8, 0x03.
        std::vector<TBytes> expected{
            Request(kSetCustomDivider, {1, static_cast<std::uint8_t>(c.value & 0xFF),
                                        static_cast<std::uint8_t>(c.value >> 8)})};
        if (c.slotInForce == 9)
            expected.push_back(Request(kSetDividerIndex, {1, 9}));
        EXPECT_EQ(TakeRequests(), expected) << c.value;
        EXPECT_EQ(Link().axis(1)->Params().mGetDivider(9), c.value) << "stored, even if refused";
        EXPECT_EQ(List()->item(9)->text(), QString::number(c.value));
        EXPECT_EQ(CurrentPage(), Tab("tabCustomDivEdit")) << "the page stays open";
        const std::int32_t saved =
            TIniFile(folder.file("DROconfig.ini")).ReadInteger("DROAxis_1DRO", "CustomDivider", -1);
        if (c.accepted)
            EXPECT_EQ(saved, c.value);
        else
            EXPECT_EQ(SavedFile(), before) << "a refused divider writes no file";
    }
}

// Gives axis 2 known transmission values straight in the model, then opens the transmission page,
// which shows axis 2's values.
class Transmission : public WindowTest {
protected:
    Transmission() {
        Create();
        TTransmission& t2 = Link().axis(2)->mGetTransmission();
        t2.EncoderResolution = 1000;
        t2.Numerator = 7;
        t2.Denominator = 3;
        t2.UnitText = "Grad";
        ClickEntry(QStringLiteral("lbiTransmission"));
        TakeRequests();
    }
    // Only fills the three boxes; nothing is checked or sent until the save button is clicked.
    void Enter(const char* resolution, const char* numerator, const char* denominator) {
        Box("nbEncoderResolution")->setText(QString::fromLatin1(resolution));
        Box("nbGearNumerator")->setText(QString::fromLatin1(numerator));
        Box("nbGearDenominator")->setText(QString::fromLatin1(denominator));
    }
};

TEST_F(Transmission, PageShowsAxisTwo) {
    EXPECT_EQ(CurrentPage(), Tab("tabTransmission"));
    EXPECT_EQ(Box("nbEncoderResolution")->text(), QStringLiteral("1000"));
    EXPECT_EQ(Box("nbGearNumerator")->text(), QStringLiteral("7"));
    EXPECT_EQ(Box("nbGearDenominator")->text(), QStringLiteral("3"));
    EXPECT_EQ(Control<QLineEdit>("edAx0TransmUnit")->text(), QStringLiteral("Grad"));
    EXPECT_EQ(Control<QLineEdit>("edAx0TransmUnitShort")->text(), QStringLiteral("\u00b0"));
    EXPECT_EQ(Control<QLineEdit>("edLCDxValueFormat")->text(), QStringLiteral("##0.00"));
}

// A dividing head with a 40:1 worm and a 1000-line encoder counted on four edges on the crank:
// 4000 x 40 = 160000 increments a spindle revolution. One save sends the three parameter
// records three times, each round after one more axis took the values.
TEST_F(Transmission, SaveSendsThreeRoundsAndTheReadOutFollows) {
    Enter("4000", "40", "1");
    Control<QLineEdit>("edAx0TransmUnitShort")->setText(QStringLiteral("deg"));
    Control<QLineEdit>("edLCDxValueFormat")->setText(QStringLiteral("##0.000"));
    Button("btnSaveTransmissionSettings")->click();
    const std::vector<TBytes> sent = TakeRequests();
    ASSERT_EQ(sent.size(), 9u);
    // bytes 4.. are the record: tone left, tone right, three warn levels, then the gear
    const auto gear = [](const TBytes& frame) {
        return TBytes(frame.begin() + 4 + 32, frame.begin() + 4 + 44);
    };
    const TBytes newGear{40, 0, 0, 0, 1, 0, 0, 0, 0xA0, 0x0F, 0, 0}; // 40, 1, 4000 LE
    for (int round = 0; round < 3; ++round)
        for (std::uint8_t axis = 0; axis < 3; ++axis) {
            // Frames come in round-major order: index 3 × round + axis, so frame 4 is round 1,
            // axis 1.
            const TBytes& frame = sent[static_cast<std::size_t>(3 * round + axis)];
            EXPECT_EQ((TBytes(frame.begin(), frame.begin() + 4)),
                      (TBytes{0x24, kSetParams, 65, axis}));
            // In round 1, axes 0 and 1 already carry 40, 1, 4000 while axis 2 still has its old
            // gear; by round 2 all three do.
            EXPECT_EQ(gear(frame) == newGear, axis <= round)
                << "round " << round << " axis " << +axis;
        }
    const TIniFile saved(folder.file("DROconfig.ini"));
    for (const char* section :
         {"DROAxis_0Transmission", "DROAxis_1Transmission", "DROAxis_2Transmission"}) {
        EXPECT_EQ(saved.ReadInteger(section, "EncoderResolution", 0), 4000) << section;
        EXPECT_EQ(saved.ReadInteger(section, "Numerator", 0), 40);
        EXPECT_EQ(saved.ReadInteger(section, "Denominator", 0), 1);
        EXPECT_EQ(saved.ReadString(section, "UnitTextShort", ""), "deg");
    }
    // 12345 increments: 12345 / 160000 x 360 = 27.77625 degrees
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 12345, now); });
    // Axis 0 got the same values as the page's axis, and the three-decimal format rounds 27.77625
    // to 27.776.
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("27.776"));
    EXPECT_EQ(Text(Row(0).UnitVal), QStringLiteral("deg"));
}

// Refusals: nothing sent, no axis changed, the file unchanged.
TEST_F(Transmission, RefusalsChangeNothing) {
    // Each case clicks save, clears the messages and must leave the requests, axis 0's 7200, axis
    // 2's numerator 7 and the file as they were.
    Link().SaveSettings(); // a file to compare with
    const std::string before = ReadWholeFile(folder.file("DROconfig.ini"));
    struct Case {
        const char *resolution, *numerator, *denominator, *message;
    };
    // 65536 × 65536 = 4294967296 is one past the 32-bit limit, and 1000000 × 4295 = 4295000000
    // exceeds it; 1000000 × 4294 below fits.
    const Case cases[] = {
        {"4000", "0", "1", "Gear numerator and denominator must be greater than 0"},
        {"4000", "40", "-3", "Gear numerator and denominator must be greater than 0"},
        {"65536", "65536", "1",
         "Encoder resolution \u00d7 gear numerator must not exceed 4294967295"},
        {"1000000", "4295", "1",
         "Encoder resolution \u00d7 gear numerator must not exceed 4294967295"},
    };
    for (const Case& c : cases) {
        messages.clear();
        Enter(c.resolution, c.numerator, c.denominator);
        Button("btnSaveTransmissionSettings")->click();
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.numerator;
        EXPECT_TRUE(TakeRequests().empty());
        EXPECT_EQ(Link().axis(0)->mGetTransmission().EncoderResolution, 7200u);
        EXPECT_EQ(Link().axis(2)->mGetTransmission().Numerator, 7u);
        EXPECT_EQ(ReadWholeFile(folder.file("DROconfig.ini")), before);
    }
    Enter("1000000", "4294", "1"); // 4294000000 still fits
    messages.clear();
    Button("btnSaveTransmissionSettings")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(TakeRequests().size(), 9u);
}

// 65536 is the first value refused, whereas 65535 was sent in CustomDivider; a refusal sends
// nothing, keeps slot 9 at 100 and writes no file.
TEST_F(Dividers, CustomDividerBeyondSixteenBitsIsRefused) {
    Link().SaveSettings();
    const std::string before = SavedFile();
    Button("btnEditCustomDivValue")->click();
    for (const char* value : {"65536", "70000", "1000000"}) {
        messages.clear();
        Box("nbUserDivider")->setText(QString::fromLatin1(value));
        Button("btnSaveCustomDivider")->click();
        EXPECT_EQ(messages, std::vector<std::string>{"Custom divider must be between 1 and 65535"});
        EXPECT_TRUE(TakeRequests().empty());
        EXPECT_EQ(Link().axis(1)->Params().mGetDivider(9), 100);
        EXPECT_EQ(SavedFile(), before);
    }
}

} // namespace
