// What the number boxes of the pages take: a bad entry is refused, naming the field and its
// range, before anything is stored or sent; a stored value beyond the entry range is shown and
// saved back unchanged; a settings file that cannot be written does not cut an action short.

#include "IniFile.h"
#include "NumberBox.h"
#include "WindowFixture.h"

#include <filesystem>

namespace {

constexpr std::uint8_t kSetDividerIndex = 8, kSetCustomDivider = 9, kSetParams = 12,
                       kSetR0xValue = 17, kSetR0x = 20;

class NumberEntry : public WindowTest {
protected:
    NumberEntry() {
        Create();
        Poll([](sim::Board& b, double) { b.Axis(1).slot = 9; }); // the custom slot in force
        Link().SaveSettings();
        TakeRequests();
    }
    // The model as the settings file would hold it: any change of any axis shows.
    std::string ModelText() {
        Link().SaveSettings();
        return ReadWholeFile(folder.file("DROconfig.ini"));
    }
    void OpenEntry(const char* entry) { ClickEntry(QString::fromLatin1(entry)); }
    void OpenCustomDivider() {
        Row(1).Divider->click();
        Button("btnEditCustomDivValue")->click();
    }
};

// Each page's save with one bad field: a cleared box, a lone sign, a number outside the range.
// The message names the field and its range; nothing is sent, stored or written.
TEST_F(NumberEntry, BadEntriesAreRefusedBeforeAnythingChanges) {
    struct Case {
        std::function<void()> open;
        const char *box, *text, *save; // the box and the save button, found once the page is open
        const char* message;
    };
    const auto openCustom = [this] { OpenCustomDivider(); };
    const auto openTransmission = [this] { OpenEntry("lbiTransmission"); };
    const auto openMonitor = [this] { OpenEntry("libPositionMonitor"); };
    const auto openReference = [this] { Row(1).Name->click(); };
    const auto openPiece = [this] {
        Row(1).W->click();
        Button("btnEditW0")->click();
    };
    const char* const divider = "Custom divider must be between 1 and 65535";
    const Case cases[] = {
        {openCustom, "nbUserDivider", "", "btnSaveCustomDivider", divider},
        {openCustom, "nbUserDivider", "-", "btnSaveCustomDivider", divider},
        {openCustom, "nbUserDivider", "+", "btnSaveCustomDivider", divider},
        {openCustom, "nbUserDivider", "0", "btnSaveCustomDivider", divider},
        {openCustom, "nbUserDivider", "65536", "btnSaveCustomDivider", divider},
        {openCustom, "nbUserDivider", "99999999999999999999", "btnSaveCustomDivider", divider},
        {openTransmission, "nbEncoderResolution", "", "btnSaveTransmissionSettings",
         "Encoder resolution must be between 1 and 1000000"},
        {openTransmission, "nbEncoderResolution", "1000001", "btnSaveTransmissionSettings",
         "Encoder resolution must be between 1 and 1000000"},
        {openTransmission, "nbGearDenominator", "-100001", "btnSaveTransmissionSettings",
         "Gear denominator must be between -100000 and 100000"},
        {openMonitor, "nbWarnlevel0", "", "btnSavePositionMonitorSettings",
         "Warn level finest must be between 0.00001 and 359.99"},
        {openMonitor, "nbWarnlevel2", "-0.5", "btnSavePositionMonitorSettings",
         "Warn level rough must be between 0.00001 and 359.99"},
        {openMonitor, "nbBuzzerFrequency0", "0.0005", "btnSavePositionMonitorSettings",
         "Buzzer frequency finest must be between 0.001 and 2147483.647"},
        {openMonitor, "nbBuzzerFrequency2", "2147483.648", "btnSavePositionMonitorSettings",
         "Buzzer frequency rough must be between 0.00001 and 2147483.647"},
        {openReference, "nbR0xSet", "-", "btnSetR0internal",
         "R0 position must be between -9999999999 and 9999999"},
        {openReference, "nbR0xSet", "10000000", "btnStartR0x",
         "R0 position must be between -9999999999 and 9999999"},
        {openPiece, "nbW0xEditOffset", "", "btnWxItemSave",
         "Offset must be between -999999995904 and 999999995904"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " \"" << c.text << "\"");
        c.open();
        TNumberBox* box = Box(QString::fromLatin1(c.box));
        const QWidget* page = CurrentPage();
        const std::string before = ModelText();
        TakeRequests();
        messages.clear();
        box->setText(QString::fromLatin1(c.text));
        EXPECT_FALSE(box->Acceptable());
        Button(QString::fromLatin1(c.save))->click();
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_TRUE(TakeRequests().empty());
        EXPECT_EQ(ModelText(), before);
        EXPECT_EQ(CurrentPage(), page) << "the page stays for the entry to be mended";
        form->ShowPage(QStringLiteral("tabMain"));
    }
    EXPECT_EQ(Link().axis(1)->Params().mGetDivider(9), 100);
}

// The custom box shows the selected axis's divider when its page opens: a value committed for
// another axis is never what a save sends.
TEST_F(NumberEntry, CustomDividerSendsWhatTheBoxShows) {
    Link().axis(2)->Params().mSetDivider(9, 360);
    Row(2).Divider->click();
    Button("btnEditCustomDivValue")->click();
    Box("nbUserDivider")->setText(QStringLiteral("250"));
    OpenCustomDivider(); // axis 1 now
    EXPECT_EQ(Box("nbUserDivider")->text(), QStringLiteral("100"));
    TakeRequests();
    Button("btnSaveCustomDivider")->click();
    EXPECT_EQ(TakeRequests(), (std::vector<TBytes>{Request(kSetCustomDivider, {1, 100, 0}),
                                                   Request(kSetDividerIndex, {1, 9})}));
}

// Values stored (or read back from the controller) beyond what may be typed are shown as they
// are and go back unchanged: a 2^21-count encoder, an R0 of eleven digits, a warn level of 400
// degrees.
TEST_F(NumberEntry, StoredValuesBeyondTheEntryRangeAreKept) {
    for (int axis = 0; axis < 3; ++axis) {
        Link().axis(axis)->mGetTransmission().EncoderResolution = 1u << 21;
        Link().axis(axis)->Params().PositionMonitor->WarnLevel[2].Deviation = 400000;
    }
    Link().axis(1)->Params().R0x = 12345678901;

    OpenEntry("lbiTransmission");
    EXPECT_EQ(Box("nbEncoderResolution")->text(), QStringLiteral("2097152"));
    Button("btnSaveTransmissionSettings")->click();
    EXPECT_TRUE(messages.empty()) << messages.front();
    const std::vector<TBytes> sent = TakeRequests();
    ASSERT_EQ(sent.size(), 9u);
    const TBytes resolution{0x00, 0x00, 0x20, 0x00}; // 2^21, little-endian
    for (const TBytes& frame : sent)
        EXPECT_EQ(TBytes(frame.begin() + 4 + 40, frame.begin() + 4 + 44), resolution);

    OpenEntry("libPositionMonitor");
    EXPECT_EQ(Box("nbWarnlevel2")->text(), QStringLiteral("400"));
    Button("btnSavePositionMonitorSettings")->click();
    EXPECT_EQ(Link().axis(0)->Params().PositionMonitor->WarnLevel[2].Deviation, 400000u);

    Row(1).Name->click();
    EXPECT_EQ(Box("nbR0xSet")->text(), QStringLiteral("12345678901"));
    TakeRequests();
    Button("btnSetR0internal")->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, 12345678901)),
                                   Request(kSetR0x, {1})}));
    EXPECT_EQ(Link().axis(1)->Params().R0x, 12345678901);
    EXPECT_TRUE(messages.empty());

    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadInteger("DROAxis_2Transmission", "EncoderResolution", 0), 1 << 21);
}

// DROconfig.ini cannot be written (a folder stands in its place, which even root cannot
// replace): every request of the action still goes out, and the error is told once, after the
// last one.
TEST_F(NumberEntry, UnwritableSettingsFileIsReportedOnceAfterTheWholeAction) {
    std::filesystem::remove(folder.file("DROconfig.ini"));
    std::filesystem::create_directory(folder.file("DROconfig.ini"));
    WriteWholeFile(folder.file("DROconfig.ini/keep"), "x");
    const auto toldOnce = [this] {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find(folder.file("DROconfig.ini")), std::string::npos) << messages[0];
        messages.clear();
    };

    OpenEntry("lbiTransmission");
    Box("nbGearNumerator")->setText(QStringLiteral("40"));
    Button("btnSaveTransmissionSettings")->click();
    const std::vector<TBytes> sent = TakeRequests();
    ASSERT_EQ(sent.size(), 9u) << "all three rounds";
    for (const TBytes& frame : sent)
        EXPECT_EQ(frame[1], kSetParams);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(Link().axis(axis)->mGetTransmission().Numerator, 40u);
    toldOnce();

    OpenCustomDivider(); // slot 9 in force: the new value is applied at once
    Box("nbUserDivider")->setText(QStringLiteral("360"));
    Button("btnSaveCustomDivider")->click();
    EXPECT_EQ(TakeRequests(), (std::vector<TBytes>{Request(kSetCustomDivider, {1, 0x68, 0x01}),
                                                   Request(kSetDividerIndex, {1, 9})}));
    toldOnce();
}

} // namespace
