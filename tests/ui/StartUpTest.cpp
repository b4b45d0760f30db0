// Start-up, shut-down and the application settings file.

#include "IniFile.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QFontInfo>
#include <QStackedWidget>

namespace {

// With the fixture's own device list, Create() should leave one entry selected and connected. The
// timers, buttons, orientation, warn colours, axis shifts and tone defaults are all checked before
// any poll.
TEST_F(WindowTest, StartUpConnectsToThePreselectedDeviceAndLeavesTimersAsDesigned) {
    Create();
    ASSERT_EQ(Control<QComboBox>("cbDevices")->count(), 1);
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentText(), QStringLiteral("MIRVO_DRO"));
    EXPECT_TRUE(Link().isConnected());
    EXPECT_TRUE(Link().mDROTimer().isActive()) << "the poll runs after a successful connect";
    EXPECT_FALSE(Timer("mTMRBuzzer")->isActive()) << "step 19 disables the monitor timer again";
    EXPECT_TRUE(Timer("TMRDROLabelChange")->isActive());
    EXPECT_FALSE(Button("btnConnect")->isEnabled());
    EXPECT_TRUE(Button("btnDisconnect")->isEnabled());
    EXPECT_FALSE(form->LandScape()) << "the first resize decides the orientation";
    // These are the same values that test ApplicationSettingsFileHasThirteenKeysAndReadsBack finds
    // in the file as signed decimals. For example, 0xFF00FF00 is 4278255360, and subtracting 2^32
    // gives -16711936.
    EXPECT_EQ(form->AppSettings().WarnLevelColor,
              (std::array<std::uint32_t, 3>{0xFF00FF00, 0xFFFFFF00, 0xFFFF0000}));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Link().axis(i)->Params().ShiftEnabled())
            << "every axis starts with its shift off";
    EXPECT_EQ(form->TonePlayer().GetFrequency(), 800);
    EXPECT_EQ(form->TonePlayer().GetPulseDuration(), 30);

    // the start-up lines went to the device information pane, later ones go to the main page
    EXPECT_TRUE(Control<QPlainTextEdit>("meDeviceInfoDebug")
                    ->toPlainText()
                    .startsWith(QStringLiteral("Connecting:")));
    // meDebug2 must hold exactly this line afterwards. That shows no start-up line reached the
    // main page's pane.
    Link().AddDebug("after start");
    EXPECT_EQ(Control<QPlainTextEdit>("meDebug2")->toPlainText(), QStringLiteral("after start"));
    EXPECT_TRUE(Control<QPlainTextEdit>("meComDebugWin")
                    ->toPlainText()
                    .contains(QStringLiteral("Product version: 0.3.4")));
    // A normal start with an adapter and a device raises no message box.
    EXPECT_TRUE(messages.empty());

    // the settings applied at start are the landscape ones
    EXPECT_EQ(Panel(1)->maximumHeight(), 120);
    EXPECT_EQ(Row(0).Value->font().pixelSize(), 60);
}

// One increment below zero is shown wrapped below 360 rather than negative. At the default
// resolution of 7200 increments a revolution, one increment is 0.05°, so -1 reads 359.95.
TEST_F(WindowTest, ThePollReachesTheReadOuts) {
    Create();
    Poll([](sim::Board& b, double now) {
        b.SetPosition(0, -1, now);
        b.Axis(0).slot = 8;
    });
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("359.95"));
}

// Passes an empty device list to WindowTest, so the combo box has nothing to preselect.
class NoDevice : public WindowTest {
protected:
    NoDevice() : WindowTest(std::vector<sim::DeviceEntry>{}) {}
};

// With no selection, no board is created. Each of the three rows keeps the grey placeholder, and
// only Connect is enabled.
TEST_F(NoDevice, WithoutASelectionNothingIsConnected) {
    Create();
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentIndex(), -1);
    EXPECT_EQ(Board(), nullptr) << "no connection attempted";
    for (int row = 0; row < 3; ++row) {
        const TAxisItem item = Row(row);
        EXPECT_EQ(Text(item.Value), QStringLiteral("XXX.XX"));
        EXPECT_EQ(TextColor(item.Value), cColorGrey);
    }
    EXPECT_TRUE(Button("btnConnect")->isEnabled());
    EXPECT_FALSE(Button("btnDisconnect")->isEnabled());
}

// Two dividing heads whose modules carry the same name: the panel connects to the one the
// operator chose (remembered by address in DROAPPconfig.ini), not to whichever sorts last.
class TwoOfOneName : public WindowTest {
protected:
    // The entries are listed in this order, so index 0 is the address ending 0A and index 1 is the
    // one ending 0B.
    TwoOfOneName()
        : WindowTest({{"MIRVO_DRO", "98:D3:31:00:00:0A"}, {"MIRVO_DRO", "98:D3:31:00:00:0B"}}) {}
    // Reads the remembered address from [APP] in DROAPPconfig.ini, giving an empty string when the
    // key is absent.
    std::string StoredAddress() const {
        return TIniFile(folder.file("DROAPPconfig.ini")).ReadString("APP", "BTDeviceAddress", "");
    }
};

TEST_F(TwoOfOneName, TheChosenDeviceIsRememberedByItsAddress) {
    Create(); // nothing chosen yet: the last of the name is listed and connected
    QComboBox* devices = Control<QComboBox>("cbDevices");
    EXPECT_EQ(devices->currentIndex(), 1);
    EXPECT_EQ(manager.LastAddress(), "98:D3:31:00:00:0B");

    devices->setCurrentIndex(0); // the operator's choice
    // Changing the combo box alone does not switch devices. The new address is only used after a
    // disconnect and a fresh connect.
    Button("btnDisconnect")->click();
    Button("btnConnect")->click();
    EXPECT_EQ(manager.LastAddress(), "98:D3:31:00:00:0A");
    // The address is read only after the form is destroyed, so the shut-down save has certainly
    // run.
    form->close();
    form.reset();
    EXPECT_EQ(StoredAddress(), "98:D3:31:00:00:0A");
    // Only the address goes to the application file; the device name stays in DROconfig.ini under
    // [Connection].
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini")).ReadString("Connection", "BTDeviceName", ""),
              "MIRVO_DRO")
        << "the name stays where it was";

    Create(); // the next start takes the chosen one again
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentIndex(), 0);
    EXPECT_EQ(manager.LastAddress(), "98:D3:31:00:00:0A");
}

// With the adapter reported absent, the two messages come in this order. Start-up still finishes,
// just without a connection.
TEST_F(WindowTest, AdapterSwitchedOffIsReportedAndStartUpGoesOn) {
    manager.SetAdapterPresent(false);
    Create();
    EXPECT_EQ(messages, (std::vector<std::string>{"Info: No Bluetooth adapter found",
                                                  "Switch on your bluetooth adapter"}));
    EXPECT_FALSE(Link().isConnected());
}

// The thirteen keys are six font sizes, two panel heights, the sleep switch, the wake-lock flags
// and three warn colours, spread over [APPFonts], [APP] and [ANDROID].
TEST_F(WindowTest, ApplicationSettingsFileHasThirteenKeysAndReadsBack) {
    Create();
    form->close();
    const std::string path = folder.file("DROAPPconfig.ini");
    {
        const TIniFile ini(path);
        for (const char* key : {"FSHorDRO1", "FSVerDRO1", "FSHorAddInfo1", "FSVerAddInfo1",
                                "FSHorDivider", "FSVerDivider"})
            EXPECT_EQ(ini.ReadString("APPFonts", key, ""), "60") << key;
        EXPECT_EQ(ini.ReadString("APPFonts", "PanelHeightDRO_Landscape", ""), "120");
        EXPECT_EQ(ini.ReadString("APPFonts", "PanelHeightDRO_Portrait", ""), "120");
        EXPECT_EQ(ini.ReadString("APP", "DisableSleepMode", ""), "0");
        EXPECT_EQ(ini.ReadString("ANDROID", "PowerManager_WakeLock", ""), "0");
        // This is 0xFF00FF00 read as a signed 32-bit value. Likewise 0xFFFFFF00 gives -256 and
        // 0xFFFF0000 gives -65536.
        EXPECT_EQ(ini.ReadString("APPFonts", "WarnLevel0Color", ""), "-16711936");
        EXPECT_EQ(ini.ReadString("APPFonts", "WarnLevel1Color", ""), "-256");
        EXPECT_EQ(ini.ReadString("APPFonts", "WarnLevel2Color", ""), "-65536");
    }
    form.reset();

    // every size key goes back into its own field; the colours are never read
    WriteWholeFile(path,
                   "[APPFonts]\nFSHorDRO1=61\nFSVerDRO1=62\nFSHorAddInfo1=63\nFSVerAddInfo1=64\n"
                   "FSHorDivider=65\nFSVerDivider=66\nPanelHeightDRO_Landscape=81.5\n"
                   "PanelHeightDRO_Portrait=82\nWarnLevel0Color=5\n[APP]\nDisableSleepMode=1\n");
    // The rewritten file omits the wake-lock and the other colours, so only the keys it does hold
    // are expected to change their fields. The value 81.5 shows that the panel heights keep
    // fractions.
    Create();
    EXPECT_EQ(form->AppSettings().mFSHorDRO1, 61);
    EXPECT_EQ(form->AppSettings().mFSVerDRO1, 62);
    EXPECT_EQ(form->AppSettings().mFSHorAddInfo1, 63);
    EXPECT_EQ(form->AppSettings().mFSVerAddInfo1, 64);
    EXPECT_EQ(form->AppSettings().mFSHorDivider, 65);
    EXPECT_EQ(form->AppSettings().mFSVerDivider, 66);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Landscape, 81.5);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Portrait, 82);
    EXPECT_TRUE(form->AppSettings().DisableSleepMode);
    // The page's check box must reflect the value read from the file, not only the settings field.
    ClickEntry(QStringLiteral("lbiAndroidSettings"));
    EXPECT_TRUE(Control<QCheckBox>("swDisableSleepMode")->isChecked()) << "the page shows it";
    form->close();
    const TIniFile saved(path);
    EXPECT_EQ(saved.ReadString("APPFonts", "PanelHeightDRO_Landscape", ""), "81.5");
    EXPECT_EQ(saved.ReadString("APPFonts", "FSVerDivider", ""), "66");
    // The file said 5, but the default colour is written back, because the stored colour was never
    // taken in.
    EXPECT_EQ(saved.ReadString("APPFonts", "WarnLevel0Color", ""), "-16711936");
}

TEST_F(WindowTest, ShutDownSavesBothFilesAndSwitchesTheBuzzerOff) {
    Create();
    Link().SetBuzzerState(0, 1);
    const auto board = Board();
    // Clearing here means the count below covers only what close() and the destruction send.
    board->ClearRequests();
    form->close();
    // close() alone already writes the application file, before the form is destroyed.
    EXPECT_TRUE(std::filesystem::exists(folder.file("DROAPPconfig.ini")));
    form.reset();
    // By the time the form is gone, exactly one request has reached the board, and DROconfig.ini
    // holds the buzzer value the test expects for axis 0.
    ASSERT_EQ(board->Requests().size(), 1u);
    EXPECT_EQ(board->Requests()[0].bytes, (TBytes{0x24, 0x0A, 0x02, 0x00, 0x00, 0xEF}));
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini")).ReadInteger("DROAxis_0DRO", "Buzzer", -1), 8);
}

// QFontInfo reports the family actually resolved. This fails if the face is missing and another
// font stands in.
TEST_F(WindowTest, ReadOutFaceIsReallyDseg7Classic) {
    Create();
    EXPECT_EQ(QFontInfo(Row(0).Value->font()).family(), QStringLiteral("DSEG7 Classic"));
    EXPECT_EQ(QFontInfo(Row(2).Divider->font()).family(), QStringLiteral("DSEG7 Classic"));
}

// The index of each name in order must equal its index in the stack, and there are eighteen pages
// in all.
TEST_F(WindowTest, PagesAndTheirTitles) {
    Create();
    const QStackedWidget* stack = Control<QStackedWidget>("tabList");
    const char* const order[] = {"tabMain",
                                 "tabMainSettings",
                                 "tabConnection",
                                 "tabTransmission",
                                 "tabPositionMonitor",
                                 "tabDeviceInformation",
                                 "tabDivSel",
                                 "tabInfo",
                                 "tabANDROID",
                                 "tabDebugwin",
                                 "tabSetW0",
                                 "tabSetR0",
                                 "tabRawValues",
                                 "tabWxItemEdit",
                                 "tabWxList",
                                 "tabCustomDivEdit",
                                 "tabDivisionRun", // the additions, after the first sixteen
                                 "tabCalibration"};
    ASSERT_EQ(stack->count(), 18);
    // every page has its place from the start; a page is built when it is first opened
    for (int i = 17; i >= 0; --i) {
        form->ChangeAction(QString::fromLatin1(order[i]))->trigger();
        EXPECT_EQ(stack->currentIndex(), i);
        EXPECT_EQ(stack->currentWidget()->objectName(), QString::fromLatin1(order[i]));
    }
    // The loop ends on index 0, which is the main page.
    EXPECT_EQ(stack->currentWidget(), Tab("tabMain"));
    form->btnSettingsClick();
    EXPECT_EQ(stack->currentWidget(), Tab("tabMainSettings"));
    ClickEntry(QStringLiteral("lbiConnection"));
    EXPECT_EQ(stack->currentWidget(), Tab("tabConnection"));
    // Each back button goes one level up: from a settings entry to the settings list, and from
    // there to the main page.
    Button("btnBack_tabConnection")->click();
    EXPECT_EQ(stack->currentWidget(), Tab("tabMainSettings"));
    Button("btnBack_tabMainSettings")->click();
    EXPECT_EQ(stack->currentWidget(), Tab("tabMain"));

    // the divider list opens on the selected axis's divider slot
    form->SelectAxis(1);
    Link().axis(1)->mSetCurrentDividerIndex(7);
    form->ChangeAction(QStringLiteral("tabDivSel"))->trigger();
    EXPECT_EQ(Control<QListWidget>("lbDivider")->currentRow(), 7);
}

TEST_F(WindowTest, DisconnectGreysTheRowsAndStopsTheMonitor) {
    Create();
    // A poll first gives the rows real values, so the return to XXX.XX after disconnecting is
    // visible.
    Poll();
    Timer("mTMRBuzzer")->start();
    Button("btnDisconnect")->click();
    EXPECT_FALSE(Link().isConnected());
    EXPECT_FALSE(Timer("mTMRBuzzer")->isActive());
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("XXX.XX"));
    EXPECT_TRUE(Button("btnConnect")->isEnabled());
    Button("btnConnect")->click();
    EXPECT_TRUE(Link().isConnected());
    EXPECT_TRUE(Timer("mTMRBuzzer")->isActive()) << "the connect button always enables it";
    // After reconnecting, the test expects row 0's divider in green and row 1's in grey.
    EXPECT_EQ(TextColor(Row(0).Divider), cColorGreen);
    EXPECT_EQ(TextColor(Row(1).Divider), cColorGrey);
}

// Hand-edited sizes that would collapse the rows, make the window huge or overflow the
// conversion are brought into 1..500 where they are used, said once per key, and saved so.
TEST_F(WindowTest, StoredSizesOutsideTheSystemPagesRangeAreCorrected) {
    const std::string path = folder.file("DROAPPconfig.ini");
    // Worked through the range 1..500: 1e300 becomes 500, -3, 0 and 0.4 become 1, 100000 becomes
    // 500, while 2.5, 500 and 1 are inside and stay.
    WriteWholeFile(path, "[APPFonts]\nFSHorDRO1=1e300\nFSVerDRO1=-3\nFSHorAddInfo1=0\n"
                         "PanelHeightDRO_Landscape=0.4\nPanelHeightDRO_Portrait=100000\n"
                         "FSHorDivider=500\nFSVerDivider=1\nFSVerAddInfo1=2.5\n");
    Create();
    EXPECT_EQ(form->AppSettings().mFSHorDRO1, 500);
    EXPECT_EQ(form->AppSettings().mFSVerDRO1, 1);
    EXPECT_EQ(form->AppSettings().mFSHorAddInfo1, 1);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Landscape, 1);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Portrait, 500);
    EXPECT_EQ(form->AppSettings().mFSVerAddInfo1, 2.5) << "inside the range: kept as stored";
    // The clamped FSHorDRO1 drives the read-out's pixel size, and the clamped landscape height
    // drives panel 0.
    EXPECT_EQ(Row(0).Value->font().pixelSize(), 500);
    EXPECT_EQ(Panel(0)->maximumHeight(), 1);
    const QString debug = Control<QPlainTextEdit>("meDebug2")->toPlainText();
    // Each corrected key appears exactly once, in the form key=stored value. The stored value is
    // printed as a number, which is why 1e300 shows as 1e+300.
    for (const char* key : {"FSHorDRO1=1e+300", "FSVerDRO1=-3", "FSHorAddInfo1=0",
                            "PanelHeightDRO_Landscape=0.4", "PanelHeightDRO_Portrait=100000"})
        EXPECT_EQ(debug.count(QString::fromLatin1(key)), 1) << key;
    // The values 500 and 1 sit on the range's edges, so FSHorDivider and FSVerDivider are not
    // reported.
    EXPECT_FALSE(debug.contains(QStringLiteral("FSHorDivider"))) << debug.toStdString();
    form->close();
    const TIniFile saved(path);
    // The saved file holds the corrected values, so the next start reads them without another
    // report.
    EXPECT_EQ(saved.ReadString("APPFonts", "FSHorDRO1", ""), "500");
    EXPECT_EQ(saved.ReadString("APPFonts", "PanelHeightDRO_Portrait", ""), "500");
    EXPECT_EQ(saved.ReadString("APPFonts", "PanelHeightDRO_Landscape", ""), "1");
}

// DROconfig.ini cannot be replaced (a folder stands in its way, which even root cannot write
// over): the operator is told before the program ends, with the file and the reason.
TEST_F(WindowTest, RefusedSaveOfTheControllerSettingsAtExitIsShown) {
    Create();
    // A non-empty directory under the file's name cannot be replaced by a file. The write at
    // shut-down must therefore fail.
    std::filesystem::create_directory(folder.file("DROconfig.ini"));
    WriteWholeFile(folder.file("DROconfig.ini/keep"), "x");
    form->close();
    form.reset();
    // The failure produces exactly one message. It names the full path and is followed by ": " and
    // the reason.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(folder.file("DROconfig.ini")), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(": "), std::string::npos) << "with the reason: " << messages[0];
}

} // namespace
