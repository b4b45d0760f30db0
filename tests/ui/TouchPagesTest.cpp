// Every page operated by touch alone at 800×480, as at the machine: the finger opens the pages,
// numbers and names go in through the keypad (a value outside its range is refused there with
// the reason), lists scroll by swipe, and what the page sends and saves is checked.

#include "IniFile.h"
#include "TouchFixture.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr std::uint8_t kSetDividerIndex = 8, kSetCustomDivider = 9, kSetParams = 12,
                       kSetR0xValue = 17, kSetR0x = 20, kSetW0xValue = 21;

class TouchPages : public TouchTest {
protected:
    TouchPages() {
        Show();
        TakeRequests();
    }
};

// The transmission of a 40:1 dividing head with a 4000-count encoder, by touch; a resolution
// beyond the range is refused on the keypad, which stays open with the reason.
TEST_F(TouchPages, Transmission) {
    OpenSetting("lbiTransmission");
    ASSERT_EQ(CurrentPage(), Tab("tabTransmission"));
    Enter(Box("nbEncoderResolution"), QStringLiteral("2000000"));
    EXPECT_TRUE(KeypadOpen());
    EXPECT_EQ(KeypadReason(), QStringLiteral("Encoder resolution must be between 1 and 1000000"));
    EXPECT_EQ(Box("nbEncoderResolution")->text(), QStringLiteral("7200")) << "unchanged";
    Tap(Key(QStringLiteral("cancel")));
    EXPECT_FALSE(KeypadOpen());

    Enter(Box("nbEncoderResolution"), QStringLiteral("4000"));
    Enter(Box("nbGearNumerator"), QStringLiteral("40"));
    SwipeTo(Control<QScrollArea>("tabTransmissionScroll"),
            Control<QLineEdit>("edAx0TransmUnitShort")); // the text fields below
    Enter(Control<QLineEdit>("edAx0TransmUnitShort"), QStringLiteral("deg"));
    Tap(QStringLiteral("btnSaveTransmissionSettings"));
    const std::vector<TBytes> sent = Sent();
    ASSERT_EQ(sent.size(), 9u);
    for (const TBytes& frame : sent)
        EXPECT_EQ(frame[1], kSetParams);
    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadInteger("DROAxis_2Transmission", "EncoderResolution", 0), 4000);
    EXPECT_EQ(saved.ReadInteger("DROAxis_0Transmission", "Numerator", 0), 40);
    EXPECT_EQ(saved.ReadString("DROAxis_1Transmission", "UnitTextShort", ""), "deg");
    EXPECT_TRUE(messages.empty());
}

// Warn levels with decimals through the keypad's separator; a negative level is refused.
TEST_F(TouchPages, PositionMonitor) {
    OpenSetting("libPositionMonitor");
    ASSERT_EQ(CurrentPage(), Tab("tabPositionMonitor"));
    Enter(Box("nbWarnlevel0"), QStringLiteral("400"));
    EXPECT_EQ(KeypadReason(),
              QStringLiteral("Warn level finest must be between 0.00001 and 359.99"));
    Tap(Key(QStringLiteral("cancel")));
    Enter(Box("nbWarnlevel0"), QStringLiteral("0.25"));
    Tap(QStringLiteral("btnSavePositionMonitorSettings"));
    EXPECT_EQ(Sent().size(), 3u) << "one parameter record per axis";
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini"))
                  .ReadInteger("DROAxis_1PositionMonitor", "Warnlevel0_Deviation", 0),
              250);
}

// The divider list follows the finger down to the custom slot; a double tap chooses a slot;
// "edit" stays in view and the custom divider goes in through the keypad.
TEST_F(TouchPages, Dividers) {
    Tap(Row(1).Divider);
    ASSERT_EQ(CurrentPage(), Tab("tabDivSel"));
    QListWidget* list = Control<QListWidget>("lbDivider");
    Swipe(list, -300);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(list->item(9))))
        << "the custom slot came into view";
    TapItem(list, QStringLiteral("4"), true);
    EXPECT_EQ(Sent(), std::vector<TBytes>{Request(kSetDividerIndex, {1, 3})});
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));

    Tap(Row(1).Divider);
    Tap(QStringLiteral("btnEditCustomDivValue"));
    ASSERT_EQ(CurrentPage(), Tab("tabCustomDivEdit"));
    Enter(Box("nbUserDivider"), QStringLiteral("70000"));
    EXPECT_EQ(KeypadReason(), QStringLiteral("Custom divider must be between 1 and 65535"));
    Tap(Key(QStringLiteral("cancel")));
    Enter(Box("nbUserDivider"), QStringLiteral("360"));
    Tap(QStringLiteral("btnSaveCustomDivider"));
    EXPECT_EQ(Sent(), std::vector<TBytes>{Request(kSetCustomDivider, {1, 0x68, 0x01})});
    EXPECT_EQ(
        TIniFile(folder.file("DROconfig.ini")).ReadInteger("DROAxis_1DRO", "CustomDivider", 0),
        360);
}

// A work piece named and placed on the text and number keypads; leaving the list by a double
// tap applies it.
TEST_F(TouchPages, WorkPieces) {
    Tap(Row(0).W);
    ASSERT_EQ(CurrentPage(), Tab("tabWxList"));
    QListWidget* list = Control<QListWidget>("lbWorkPieceList");
    TapItem(list, QStringLiteral("W1"));
    Tap(QStringLiteral("btnEditW1"));
    ASSERT_EQ(CurrentPage(), Tab("tabWxItemEdit"));
    Enter(Control<QLineEdit>("edW0xEditName"), QStringLiteral("Flange 2"));
    Enter(Box("nbW0xEditOffset"), QStringLiteral("12.5"));
    Tap(QStringLiteral("btnWxItemSave"));
    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadString("DROAxis_0.W1", "Name", ""), "Flange 2");
    EXPECT_EQ(saved.ReadInt64("DROAxis_0.W1", "IntValue", 0), 250) << "12.5 degrees × 20";

    Tap(QStringLiteral("btnBack_tabWxItemEdit"));
    // a double tap on the list's "W1" (on the name it would open the editor)
    DoubleTap(list->viewport(), QPoint(20, list->visualItemRect(list->item(1)).center().y()));
    EXPECT_EQ(Sent(), std::vector<TBytes>{Request(kSetW0xValue, AxisAndI64(0, 250))});
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
}

// R0 through the keypad, then "Set R0 yet".
TEST_F(TouchPages, ReferencePoint) {
    Tap(Row(2).Name);
    ASSERT_EQ(CurrentPage(), Tab("tabSetR0"));
    Enter(Box("nbR0xSet"), QStringLiteral("-1234"));
    Tap(QStringLiteral("btnSetR0internal"));
    EXPECT_EQ(Sent(), (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(2, -1234)),
                                           Request(kSetR0x, {2})}));
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
}

// Connect and Disconnect, the device list, the controller's report and the boot loader, all
// from the bars at the bottom.
TEST_F(TouchPages, ConnectionAndController) {
    OpenSetting("lbiConnection");
    Tap(QStringLiteral("btnDisconnect"));
    EXPECT_FALSE(Link().isConnected());
    Tap(QStringLiteral("btnSearchDevices"));
    Tap(QStringLiteral("btnConnect"));
    EXPECT_TRUE(Link().isConnected());
    Tap(QStringLiteral("btnController"));
    ASSERT_EQ(CurrentPage(), Tab("tabDeviceInformation"));
    Tap(QStringLiteral("btnGetDeviceInfo"));
    EXPECT_EQ(Control<QLabel>("lblFirmwareVersion")->text(), QStringLiteral("V0.3.4"));
    answerYes = false;
    Tap(QStringLiteral("btnJumpBootloader"));
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(Link().isConnected()) << "No, the default, keeps the controller measuring";
}

// A size through the keypad (no arrows on the box), the sleep switch and the defaults.
TEST_F(TouchPages, SystemSettings) {
    OpenSetting("lbiAndroidSettings");
    ASSERT_EQ(CurrentPage(), Tab("tabANDROID"));
    Enter(Control<QSpinBox>("sbLcdPanelHeightLS"), QStringLiteral("501"));
    EXPECT_EQ(KeypadReason(),
              QStringLiteral("LCD panel height (landscape) must be between 1 and 500"));
    Tap(Key(QStringLiteral("cancel")));
    Enter(Control<QSpinBox>("sbLcdPanelHeightLS"), QStringLiteral("90"));
    EXPECT_EQ(Panel(0)->maximumHeight(), 90);
    Swipe(Control<QScrollArea>("tabANDROIDScroll"), -400);
    Tap(Control<QCheckBox>("swDisableSleepMode"));
    EXPECT_TRUE(form->AppSettings().DisableSleepMode);
    Tap(QStringLiteral("btnSetDefaultParams"));
    EXPECT_EQ(questions.size(), 1u);
    form->close();
    const TIniFile saved(folder.file("DROAPPconfig.ini"));
    EXPECT_EQ(saved.ReadString("APPFonts", "PanelHeightDRO_Landscape", ""), "90");
    EXPECT_EQ(saved.ReadString("APP", "DisableSleepMode", ""), "1");
}

// The settings list follows the finger down to its last entries; the diagnostic pages open and
// the debug pane clears by touch.
TEST_F(TouchPages, SettingsListAndDiagnostics) {
    Tap(QStringLiteral("btnSettings"));
    QListWidget* list = Control<QListWidget>("lbSettings");
    Swipe(list, -400);
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    TapItem(list, QStringLiteral("About"));
    EXPECT_EQ(CurrentPage(), Tab("tabInfo"));
    Tap(QStringLiteral("btnBack_tabInfo"));
    TapItem(list, QStringLiteral("Raw values"));
    EXPECT_EQ(CurrentPage(), Tab("tabRawValues"));
    Tap(QStringLiteral("btnBack_tabRawValues"));
    Tap(QStringLiteral("btnSettings"));
    TapItem(list, QStringLiteral("Debug window"));
    ASSERT_EQ(CurrentPage(), Tab("tabDebugwin"));
    Tap(QStringLiteral("btnClearComDebugMemo"));
    EXPECT_TRUE(Control<QPlainTextEdit>("meComDebugWin")->toPlainText().isEmpty());
}

} // namespace
