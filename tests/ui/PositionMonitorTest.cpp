// The position monitor: the pause ladder, the tick over board positions, the buzzer buttons and
// the settings page, with a tone player that keeps its state.

#include "../support/WaitFor.h"
#include "ConnectionPage.h"
#include "DeviceInfoPage.h"
#include "IniFile.h"
#include "MonitorPause.h"
#include "NumberBox.h"
#include "PositionMonitorPage.h"
#include "SettingsListPage.h"
#include "WindowFixture.h"

#include <cmath>
#include <limits>

namespace {

// Every step of the ladder at its boundary (strict: the boundary belongs to the step below)
// and just above it.
TEST(MonitorPause, EveryBoundaryIsStrict) {
    const std::pair<double, std::int32_t> steps[] = {
        {90, 1000}, {80, 800}, {70, 700}, {60, 680}, {50, 660}, {40, 640}, {30, 620},  {20, 600},
        {10, 580},  {8, 550},  {4, 500},  {3, 200},  {2, 150},  {1, 100},  {0.75, 90}, {0.5, 80}};
    std::int32_t below = 70;
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
        const auto [above, pause] = *it;
        EXPECT_EQ(MonitorPause(above), below) << above;
        EXPECT_EQ(MonitorPause(std::nextafter(above, 1000.0)), pause) << above;
        below = pause;
    }
    EXPECT_EQ(MonitorPause(0), 70);
    EXPECT_EQ(MonitorPause(180), 1000);
    EXPECT_EQ(MonitorPause(std::numeric_limits<double>::quiet_NaN()), 70);
}

class Monitor : public WindowTest {
protected:
    Monitor() {
        fakeTone = true;
        Create();
        TakeRequests();
    }
    // Axis 0 at `degrees` (7200 increments a revolution, 20 a degree) with divider slot `slot`,
    // then one poll and one tick.
    void TickAt(double degrees, int slot = 8) {
        Poll([degrees, slot](sim::Board& b, double now) {
            b.SetPosition(0, std::llround(degrees * 20), now);
            b.Axis(0).slot = slot;
        });
        form->mTMRBuzzerTimer();
    }
    int Picture(int row) const { return Row(row).Buzzer->property("imageIndex").toInt(); }
};

// Divider 24 puts positions every 15 degrees; divider 1 only at 0.
TEST_F(Monitor, TickTurnsTheDeviationIntoPitchAndPause) {
    struct Case {
        double degrees;
        int slot;
        bool running;
        std::int32_t pitch, pause;
    };
    const Case cases[] = {
        {14.6, 8, false, 800, 70}, // -0.4: inside the finest level (0.5), silent
        {14.4, 8, true, 800, 80},  // -0.6
        {20, 8, true, 1000, 500},  // +5
        {95, 0, true, 1000, 1000}, // +95
        {16, 8, true, 1000, 90},   // exactly 1: the step for 0.75
        {15.5, 8, true, 1000, 70}, // exactly 0.5: not below the finest level
        {15, 8, false, 1000, 70},  // on the position
        {340, 0, true, 800, 580},  // exactly -20 from the next revolution's position
        {339, 0, true, 800, 600},
    };
    for (const Case& c : cases) {
        TickAt(c.degrees, c.slot);
        EXPECT_EQ(tone->Running(), c.running) << c.degrees;
        EXPECT_EQ(tone->GetFrequency(), c.pitch) << c.degrees;
        EXPECT_EQ(tone->GetWaitDuration(), c.pause) << c.degrees;
        EXPECT_EQ(tone->GetPulseDuration(), 30);
    }
    EXPECT_EQ(TakeRequests().size(), 9u) << "the polls only";
}

TEST_F(Monitor, BuzzerButtons) {
    QPushButton* const buzzer[] = {Row(0).Buzzer, Row(1).Buzzer, Row(2).Buzzer};
    struct Step {
        int click;
        std::array<int, 3> pictures;
        bool running, ticking;
    };
    const Step steps[] = {
        {0, {3, 2, 2}, true, true},   // on: tone and tick at once
        {1, {2, 3, 2}, true, true},   // another axis: the tone for axis 0 goes on
        {0, {2, 3, 2}, false, false}, // buzzer 0 was still on: this switches it off
        {1, {2, 2, 2}, false, false}, // axis 1 off: nothing else
        {2, {2, 2, 3}, false, false},
    };
    for (const Step& s : steps) {
        buzzer[s.click]->click();
        EXPECT_EQ((std::array<int, 3>{Picture(0), Picture(1), Picture(2)}), s.pictures)
            << "click " << s.click;
        EXPECT_EQ(tone->Running(), s.running);
        EXPECT_EQ(Timer("mTMRBuzzer")->isActive(), s.ticking);
    }
    EXPECT_TRUE(TakeRequests().empty()) << "the buttons send nothing";
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(Link().axis(axis)->mGetFlags() & flBUZZER_ENABLED);
}

// The page shows axis 2's levels, and saving gives all three axes the values shown: the
// board decodes them from the three parameter records.
TEST_F(Monitor, SettingsPageShowsAxisTwoAndSavesAllThree) {
    TPositionMonitor& monitor2 = *Link().axis(2)->Params().PositionMonitor;
    monitor2.WarnLevel[0].Deviation = 250;
    monitor2.WarnLevel[0].Frequency = 4000;
    ClickEntry(QStringLiteral("libPositionMonitor"));
    EXPECT_EQ(CurrentPage(), Tab("tabPositionMonitor"));
    EXPECT_EQ(Box("nbWarnlevel0")->text(), QStringLiteral("0.25"));
    EXPECT_EQ(Box("nbBuzzerFrequency0")->text(), QStringLiteral("4"));
    EXPECT_EQ(Box("nbWarnlevel1")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(Box("nbBuzzerFrequency2")->text(), QStringLiteral("0.3"));
    EXPECT_EQ(Control<QLabel>("lblAx0WarnLeve2Unit")->text(), QStringLiteral("degree"));

    Box("nbWarnlevel0")->setText(QStringLiteral("0.0625"));
    Box("nbWarnlevel1")->setText(QStringLiteral("0,1875"));
    Box("nbWarnlevel2")->setText(QStringLiteral("359.99"));
    Box("nbBuzzerFrequency0")->setText(QStringLiteral("2147483.647"));
    Button("btnSavePositionMonitorSettings")->click();
    const std::vector<TBytes> sent = TakeRequests();
    ASSERT_EQ(sent.size(), 3u) << "one parameter record per axis, nothing else";
    for (std::uint8_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ((TBytes(sent[axis].begin(), sent[axis].begin() + 5)),
                  (TBytes{0x24, 12, 65, axis, sent[axis][4]}));
        const auto levels = Board()->WithBoard(
            [axis](sim::Board& b, double) { return b.Axis(axis).params.levels; });
        EXPECT_EQ(levels[0].deviation, 62u) << "0.0625 x 1000, halves to even";
        EXPECT_EQ(levels[1].deviation, 188u);
        EXPECT_EQ(levels[2].deviation, 359990u);
        EXPECT_EQ(levels[0].frequency, 2147483647) << "the largest that fits 32 bits";
        EXPECT_EQ(levels[2].frequency, 300);
    }
    EXPECT_EQ(CurrentPage(), Tab("tabPositionMonitor")) << "the page stays open";
    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadInteger("DROAxis_1PositionMonitor", "Warnlevel0_Deviation", 0), 62);
    EXPECT_EQ(saved.ReadInteger("DROAxis_0PositionMonitor", "Warnlevel1_Deviation", 0), 188);
    EXPECT_EQ(saved.ReadInteger("DROAxis_2PositionMonitor", "Warnlevel0_Frequency", 0), 2147483647);

    // the colours follow the controller's class from the next poll: 0.1 off is now "fine"
    Poll([](sim::Board& b, double now) {
        b.SetPosition(0, 302, now); // 15.1 degrees
        b.Axis(0).slot = 8;
    });
    EXPECT_EQ(TextColor(Row(0).Value), form->AppSettings().WarnLevelColor[1]);
}

TEST_F(Monitor, ControllerBuzzerSwitchIsAStoredPreference) {
    Button("btnSettings")->click(); // the switch is on the settings list
    Control<QCheckBox>("swControllerBuzzer")->click();
    EXPECT_TRUE(Link().ControllerBuzzer());
    EXPECT_TRUE(TakeRequests().empty());
    form->close();
    form.reset();
    EXPECT_TRUE(
        TIniFile(folder.file("DROconfig.ini")).ReadBool("Settings", "ControllerBuzzer", false));
}

// A tone that cannot start is reported once from the ticks, however often the axis leaves its
// finest window, and once for each buzzer click, which then leaves the button off; never a box
// on top of a box.
class MonitorWithoutSound : public WindowTest {};

TEST_F(MonitorWithoutSound, ToneErrorsAreReportedOncePerOperatorAction) {
    ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    Create();
    const auto tick = [this] { form->RunGuarded([this] { form->mTMRBuzzerTimer(); }); };
    duringMessage = tick;                                    // the tick goes on beneath the box
    for (const int increments : {100, 300, 100, 300, 100}) { // 5 degrees off, then on 15
        Poll([increments](sim::Board& b, double now) {
            b.SetPosition(0, increments, now);
            b.Axis(0).slot = 8;
        });
        tick();
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Cannot open waveOut device."});
    QPushButton* buzzer = Row(0).Buzzer;
    for (int click = 1; click <= 2; ++click) {
        buzzer->click();
        EXPECT_EQ(messages.size(), 1u + click) << "each click reports";
        EXPECT_FALSE(buzzer->isChecked()) << "the button does not say on";
        EXPECT_EQ(buzzer->property("imageIndex").toInt(), 2);
        EXPECT_FALSE(Timer("mTMRBuzzer")->isActive());
    }
    ::unsetenv("PULSE_SERVER");
}

// A lost link stops the tick and the tone; the automatic reconnection brings the tick back only
// where it ran when the link was lost: it never starts tones the operator had not asked for.
TEST_F(Monitor, ReconnectionRestoresTheTickAsItWas) {
    Poll();
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running at the loss" : "off at the loss");
        if (Timer("mTMRBuzzer")->isActive() != running)
            Row(0).Buzzer->click();
        ASSERT_EQ(Timer("mTMRBuzzer")->isActive(), running);
        ASSERT_EQ(tone->Running(), running);
        Board()->Stop();
        ASSERT_TRUE(WaitFor([&] {
            Link().DROTimer();
            return !Link().isConnected();
        }));
        EXPECT_FALSE(Timer("mTMRBuzzer")->isActive());
        EXPECT_FALSE(tone->Running());
        Link().ReconnectTimer().start(0); // the first attempt at once, not after a second
        ASSERT_TRUE(WaitFor([&] { return Link().isConnected(); }));
        EXPECT_EQ(Timer("mTMRBuzzer")->isActive(), running);
        EXPECT_FALSE(tone->Running()) << "the tick starts it, once it runs";
    }
}

// Every way the operator takes the link down silences the tone with the tick: a tone guiding
// onto a position that is no longer measured would go on for good.
TEST_F(Monitor, DisconnectAndBootLoaderStopTheTone) {
    struct Case {
        const char* action;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"Disconnect", [this] { Button("btnDisconnect")->click(); }},
        {"enter boot loader", [this] { Button("btnJumpBootloader")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        if (!Link().isConnected())
            Button("btnConnect")->click();
        if (!Row(0).Buzzer->isChecked())
            Row(0).Buzzer->click();
        TickAt(20); // 5 degrees off: the tone plays
        ASSERT_TRUE(tone->Running());
        c.run();
        EXPECT_FALSE(Link().isConnected());
        EXPECT_FALSE(Timer("mTMRBuzzer")->isActive());
        EXPECT_FALSE(tone->Running());
        EXPECT_TRUE(Row(0).Buzzer->isChecked()) << "the button stays as it was";
    }
}

} // namespace
