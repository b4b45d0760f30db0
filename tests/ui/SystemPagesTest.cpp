// The system page's sleep, wake-lock and defaults controls, the raw values page, the exit
// button's hold and the hidden panel dump, over the simulated board.

#include "AboutPage.h"
#include "IniFile.h"
#include "LongPress.h"
#include "RawValuesPage.h"
#include "SettingsListPage.h"
#include "SystemSettingsPage.h"
#include "WindowFixture.h"

#include <QMouseEvent>

namespace {

class SystemPages : public WindowTest {
protected:
    SystemPages() { Create(); }
    void OpenEntry(const char* entry) { ClickEntry(QString::fromLatin1(entry)); }
    QString DebugPane() const { return Control<QPlainTextEdit>("meDebug2")->toPlainText(); }
    std::string ControllerFile() const { return ReadWholeFile(folder.file("DROconfig.ini")); }
};

TEST_F(SystemPages, ChangesAreAppliedAndSaved) {
    OpenEntry("lbiAndroidSettings");
    Control<QSpinBox>("sbLcdPanelHeightLS")
        ->setValue(90); // all three rows at once, whatever the shape
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Panel(row)->maximumHeight(), 90);
    Control<QCheckBox>("swDisableSleepMode")->click();
    EXPECT_TRUE(form->AppSettings().DisableSleepMode);
    // this session has no screen saver to ask: one line says so, nothing else happens
    EXPECT_EQ(DebugPane().count(QStringLiteral("The screen may still sleep: no session bus")), 1);
    EXPECT_TRUE(messages.empty());

    for (int entry : {3, 1, 2})
        Control<QComboBox>("cbWakeLock")->setCurrentIndex(entry);
    EXPECT_EQ(form->AppSettings().mWakeLockFlags, 0);

    form->close();
    const TIniFile saved(folder.file("DROAPPconfig.ini"));
    EXPECT_EQ(saved.ReadString("APP", "DisableSleepMode", ""), "1");
    EXPECT_EQ(saved.ReadString("APPFonts", "PanelHeightDRO_Landscape", ""), "90");
    EXPECT_EQ(saved.ReadString("ANDROID", "PowerManager_WakeLock", ""), "0");

    form->SetWakeLockFlags(5); // reopening selects the first entry, which stores 0 again
    OpenEntry("lbiAndroidSettings");
    EXPECT_EQ(Control<QComboBox>("cbWakeLock")->currentIndex(), 0);
    Control<QComboBox>("cbWakeLock")->setCurrentIndex(2);
    EXPECT_EQ(form->AppSettings().mWakeLockFlags, 0);
}

// Dividers, monitor and transmission return to their defaults on every axis; what the operator
// set up on the work piece stays; nothing goes to the board or the file before shut-down.
TEST_F(SystemPages, DefaultParamsResetOnlyTheListedSettingsAndSendNothing) {
    for (int i = 0; i < 3; ++i) {
        TDROAxis& axis = *Link().axis(i);
        TAxisParams& p = axis.Params();
        p.Transmission->Numerator = 2;
        p.Transmission->UnitText = "mm";
        p.mSetDivider(9, 7);
        p.PositionMonitor->ToneFrequencyLeft = 900;
        p.SetWCurrent(2);
        p.CurrentW0x->SetIntValue(500);
        p.R0x = -42;
        p.ViewMode = vmDIVIDER;
        p.mSetShift(1.5);
        p.SetShiftEnabled(true);
    }
    Link().SaveSettings();
    const std::string before = ControllerFile();
    TakeRequests();

    OpenEntry("lbiAndroidSettings");
    answerYes = false; // asked first: "No" keeps everything
    Button("btnSetDefaultParams")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(Link().axis(1)->Params().Transmission->Numerator, 2u);
    answerYes = true;
    Button("btnSetDefaultParams")->click();

    const TTransmission defaults;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TAxisParams& p = Link().axis(i)->Params();
        EXPECT_EQ(p.Transmission->EncoderResolution, 7200u);
        EXPECT_EQ(p.Transmission->Numerator, 1u);
        EXPECT_EQ(p.Transmission->Denominator, 1u);
        EXPECT_EQ(p.Transmission->UnitText, defaults.UnitText);
        EXPECT_EQ(p.mGetDivider(9), 100);
        EXPECT_EQ(p.PositionMonitor->ToneFrequencyLeft, TPositionMonitor().ToneFrequencyLeft);
        EXPECT_EQ(p.CurrentW0Index, 2);
        EXPECT_EQ(p.CurrentW0x->IntValue(), 500);
        EXPECT_EQ(p.R0x, -42);
        EXPECT_EQ(p.ViewMode, vmDIVIDER);
        EXPECT_EQ(p.mGetShift(), 1.5);
    }
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_EQ(ControllerFile(), before);
    EXPECT_TRUE(messages.empty());

    form.reset(); // the defaults reach the file at shut-down
    const TIniFile saved(folder.file("DROconfig.ini"));
    const std::string file = ControllerFile();
    EXPECT_EQ(file.find("mm"), std::string::npos) << file;
    EXPECT_NE(file, before);
}

// Axis 0's numbers after a poll; the unit label belongs to the axis selected when the page
// opened.
TEST_F(SystemPages, RawValuesShowAxisZeroAfterEachAcceptedPoll) {
    struct Case {
        std::int16_t velocity;
        std::uint32_t resolution, numerator, denominator;
        const char* shown;
    };
    // the board's speed figure is increments in 50 ms: × 1200 ÷ increments per revolution
    const Case cases[] = {
        {-5, 7200, 1, 1, "-0.83"},
        {100, 4000, 40, 1, "0.75"}, // a 40:1 dividing head
        {32767, 7200, 1, 1, "5461.17"},
        {-32768, 7200, 2, 3, "-8192.00"},
    };
    Link().axis(1)->mGetTransmission().UnitText = "mm";
    TAxisParams& p = Link().axis(0)->Params();
    p.SetWCurrent(2);
    p.CurrentW0x->SetIntValue(-250);
    p.R0x = 9876543210;
    form->SelectAxis(1);
    OpenEntry("lbiRawValueTabWin");
    ASSERT_EQ(CurrentPage(), Tab("tabRawValues"));
    EXPECT_EQ(Control<QLabel>("lblAX0RVDROValueUnit")->text(), QStringLiteral("mm"));
    EXPECT_EQ(Control<QLabel>("lblAX0RvCountsValue")->text(), QStringLiteral("0"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        *p.Transmission = TTransmission();
        p.Transmission->EncoderResolution = c.resolution;
        p.Transmission->Numerator = c.numerator;
        p.Transmission->Denominator = c.denominator;
        Poll([&](sim::Board& b, double now) {
            // moving steadily for a while: the 50 ms speed figure is exact
            b.SetMotion(0, sim::MotionScript::ConstantSpeed(c.velocity * 20.0), now - 1.0);
            b.Axis(0).params.dividers[9] = 7;
            b.Axis(0).slot = 9; // the custom divider
        });
        EXPECT_EQ(Control<QLabel>("lblAx0RVVelocity")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Control<QLabel>("lblAx0RvDividerValue")->text(), QStringLiteral("7"));
        EXPECT_EQ(Control<QLabel>("lblAx0RvW0Value")->text(), QStringLiteral("-250"));
        EXPECT_EQ(Control<QLabel>("lblAx0RvR0Value")->text(), QStringLiteral("9876543210"));
    }
    Poll([](sim::Board& b, double now) {
        b.SetMotion(0, sim::MotionScript::Still(), now);
        b.SetPosition(0, 1800, now);
    });
    EXPECT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("1800"));
    EXPECT_EQ(Control<QLabel>("lblAx0RVVelocity")->text(), QStringLiteral("0.00"));
    // 1800 increments less the work piece's -250, at 7200 × 2/3 a revolution: 153.75°
    EXPECT_EQ(Control<QLabel>("lblAx0RvDROValue")->text(), QStringLiteral("153.75"));
    EXPECT_EQ(Control<QLabel>("lblAX0RVDROValueUnit")->text(), QStringLiteral("mm"))
        << "kept while open";
}

TEST_F(SystemPages, RawValuesStayWhileAnotherPageShowsAndAfterAFailedPoll) {
    OpenEntry("lbiRawValueTabWin");
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 100, now); });
    ASSERT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("100"));

    form->ChangeAction(QStringLiteral("tabMain"))->trigger();
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 200, now); });
    EXPECT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("100"));

    form->ChangeAction(QStringLiteral("tabRawValues"))->trigger();
    for (const sim::Fault fault :
         {sim::Fault::NoReply, sim::Fault::NotAccepted, sim::Fault::BadCrc}) {
        Board()->InjectFault(fault);
        Poll([](sim::Board& b, double now) { b.SetPosition(0, 300, now); });
        EXPECT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("100"));
    }
    Poll();
    EXPECT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("300"));
}

// Resolution × numerator wrapping to 0 leaves a revolution without increments: the speed
// raises the division error into the poll's line, the rows after R0 keep their texts.
TEST_F(SystemPages, RevolutionWithoutIncrementsKeepsTheLaterRows) {
    OpenEntry("lbiRawValueTabWin");
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 100, now); });
    const QString divider = Control<QLabel>("lblAx0RvDividerValue")->text();
    const QString velocity = Control<QLabel>("lblAx0RVVelocity")->text();
    TTransmission& t = Link().axis(0)->mGetTransmission();
    t.EncoderResolution = 65536;
    t.Numerator = 65536;
    Poll([](sim::Board& b, double now) { b.SetPosition(0, 500, now); });
    EXPECT_EQ(Control<QLabel>("lblAx0RvEncoderValue")->text(), QStringLiteral("500"));
    EXPECT_EQ(Control<QLabel>("lblAx0RVVelocity")->text(), velocity);
    EXPECT_EQ(Control<QLabel>("lblAx0RvDividerValue")->text(), divider);
    EXPECT_TRUE(DebugPane().contains(QStringLiteral("DRO Timer Exception Division by zero")))
        << DebugPane().toStdString();
    for (QLabel* label : Control<QGroupBox>("grpRawValuesAxis0")->findChildren<QLabel*>())
        for (const char* bad : {"INF", "NAN", "inf", "nan"})
            EXPECT_FALSE(label->text().contains(QLatin1String(bad))) << label->text().toStdString();
}

TEST_F(SystemPages, AboutAndDebugPages) {
    OpenEntry("ListBoxItem21");
    EXPECT_EQ(CurrentPage(), Tab("tabInfo"));
    EXPECT_FALSE(Control<QLabel>("lblAppVersion")->text().isEmpty());
    OpenEntry("lbiDebugWin");
    EXPECT_EQ(CurrentPage(), Tab("tabDebugwin"));
    Button("btnBack_tabDebugwin")->click();
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
}

// The exit button's hold, on a fake millisecond tick: the first key-down starts it, a later
// one closes the window once 2000 ms have passed, counted as an unsigned 32-bit difference.
TEST_F(SystemPages, ExitHoldClosesAfterTwoSecondsAcrossTheTickWrap) {
    struct Case {
        std::uint32_t start, later;
        bool closes;
    };
    const Case cases[] = {
        {1000, 2999, false},
        {1000, 3000, true},
        {0xFFFFF000u, 0x000007CFu, true}, // 0x1000 + 0x7CF = 6095 across the wrap
        {0xFFFFFF00u, 0x000006CFu, false},
        {0xFFFFFF00u, 0x000006D0u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.later);
        form->show();
        std::uint32_t now = c.start;
        TLongPress& hold = LongPressOf("btnExit");
        hold.SetTick([&] { return now; });
        hold.Press();
        now = c.later;
        hold.Tick();
        EXPECT_EQ(form->isVisible(), !c.closes);
        hold.End();
        EXPECT_EQ(hold.State(), TLongPress::Idle);
    }
}

TEST_F(SystemPages, ExitButtonClosesOnAClickAndAfterAShortHold) {
    std::uint32_t now = 0;
    LongPressOf("btnExit").SetTick([&] { return now; });
    form->show();
    QPushButton* exit = Button("btnExit");
    const auto mouse = [exit](QEvent::Type type) {
        const QPointF inside(exit->width() / 2.0, exit->height() / 2.0);
        QMouseEvent event(type, inside, exit->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(exit, &event);
    };
    mouse(QEvent::MouseButtonPress);
    now = 1500;
    LongPressOf("btnExit").Tick(); // the hold's own tick while the button is held
    EXPECT_TRUE(form->isVisible());
    mouse(QEvent::MouseButtonRelease); // the click closes
    EXPECT_FALSE(form->isVisible());

    form->show();
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SystemPages, HiddenButtonsStayHiddenAndButton4ListsTheRowPanels) {
    form->show();
    EXPECT_FALSE(Button("Button1")->isVisible());
    EXPECT_FALSE(Button("Button4")->isVisible());
    Button("Button1")->click();
    EXPECT_TRUE(messages.empty());

    Button("Button4")->click();
    ASSERT_EQ(messages.size(), 1u);
    const std::string& dump = messages[0];
    EXPECT_EQ(dump.rfind("Panel: pnlAxis0\r\nChildrenCount: ", 0), 0u) << dump;
    EXPECT_NE(dump.find("\r\nIndex 0: "), std::string::npos);
    EXPECT_NE(dump.find(", Parent=pnlAxis0, Align="), std::string::npos);
    EXPECT_NE(dump.find("\r\n\r\nPanel: pnlAxis1\r\n"), std::string::npos);
    EXPECT_NE(dump.find("\r\n\r\nPanel: pnlAxis2\r\n"), std::string::npos);
    EXPECT_EQ(dump.substr(dump.size() - 4), "\r\n\r\n");
    for (std::size_t at = dump.find('\n'); at != std::string::npos; at = dump.find('\n', at + 1))
        EXPECT_EQ(dump[at - 1], '\r') << "at " << at;
    // one line per child, each naming its panel
    const QObjectList& children = Panel(1)->children();
    const std::string line = "Index " + std::to_string(children.size() - 1) + ": ";
    EXPECT_NE(dump.find(line), std::string::npos);
    EXPECT_NE(dump.find("Visible=True"), std::string::npos);
}

} // namespace
