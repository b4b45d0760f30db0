// The read-outs after each poll, the disconnected look and the blinking names.

#include "WindowFixture.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

using sim::Fault;

// Built once per test: creates the window and polls with all three axes at slot 8, so the Divider
// column already reads 24 before any case runs.
class Display : public WindowTest {
protected:
    Display() {
        Create();
        Poll([](sim::Board& b, double) {
            for (int i = 0; i < 3; ++i)
                b.Axis(i).slot = 8; // divider 24
        });
    }
};

// One read-out example: the raw increments fed to axis 0, the view mode, and the value text, unit
// text and ARGB colour the value label must then show.
struct ReadOutCase {
    std::int64_t position;
    TAxisViewMode view;
    const char* value;
    const char* unit;
    std::uint32_t color;
};

class ReadOuts : public Display, public testing::WithParamInterface<ReadOutCase> {};

// The view mode is set on axis 0's model before the poll, so the poll's redraw already uses it;
// the divider text must stay 24 in either mode.
TEST_P(ReadOuts, ValueUnitDividerAndColour) {
    const ReadOutCase c = GetParam();
    Link().axis(0)->Params().ViewMode = c.view;
    Poll([&](sim::Board& b, double now) { b.SetPosition(0, c.position, now); });
    const TAxisItem& row = Row(0);
    EXPECT_EQ(Text(row.Value), QString::fromUtf8(c.value));
    EXPECT_EQ(Text(row.UnitVal), QString::fromUtf8(c.unit));
    EXPECT_EQ(Text(row.Divider), QStringLiteral("24"));
    EXPECT_EQ(TextColor(row.Value), c.color);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReadOuts,
    testing::Values(ReadOutCase{-1, vmDEGREE, "359.95", "\xC2\xB0", 0xFF00FF00},
                    ReadOutCase{-1, vmDIVIDER, "23.997", "pos", 0xFF00FF00},
                    ReadOutCase{7300, vmDEGREE, "5.00", "\xC2\xB0", 0xFFFF0000},
                    ReadOutCase{7236, vmDEGREE, "1.80", "\xC2\xB0", 0xFFFF0000},
                    ReadOutCase{7212, vmDEGREE, "0.60", "\xC2\xB0", 0xFFFFFF00},
                    ReadOutCase{7209, vmDEGREE, "0.45", "\xC2\xB0", 0xFF00FF00}));

// Each pass keeps the signed deviation for the position monitor: its tick plays axis 0's side
// (pitch) and distance (pause).
class DisplayWithMonitor : public WindowTest {
protected:
    DisplayWithMonitor() {
        fakeTone = true;
        Create();
    }
};

// The buzzer timer is fired by hand after each poll. 7300 stands 5 degrees above position 0 and
// gives pitch 1000; -100 stands 5 degrees below and gives 800; the equal distance gives the same
// pause of 500 both times.
TEST_F(DisplayWithMonitor, DeviationsAreKeptForTheMonitor) {
    for (const auto& [increments, pitch] : {std::pair{7300, 1000}, std::pair{-100, 800}}) {
        Poll([increments = increments](sim::Board& b, double now) {
            b.SetPosition(0, increments, now);
        });
        form->mTMRBuzzerTimer();
        EXPECT_EQ(tone->GetFrequency(), pitch) << increments; // 5 degrees above, below
        EXPECT_EQ(tone->GetWaitDuration(), 500) << increments;
    }
}

// A refused poll turns every row's value into XXX.XX and greys both the value and the divider,
// while the unit and W labels keep their earlier texts; the fault covers that poll alone, as the
// last check shows.
TEST_F(Display, FailedPollGreysValuesButKeepsUnitAndWTexts) {
    const QString unit = Text(Row(0).UnitVal), w = Text(Row(0).W);
    Board()->InjectFault(Fault::NotAccepted);
    Poll();
    for (int i = 0; i < 3; ++i) {
        const TAxisItem row = Row(i);
        EXPECT_EQ(Text(row.Value), QStringLiteral("XXX.XX"));
        EXPECT_EQ(TextColor(row.Value), cColorGrey);
        EXPECT_EQ(TextColor(row.Divider), cColorGrey);
    }
    EXPECT_EQ(Text(Row(0).UnitVal), unit);
    EXPECT_EQ(Text(Row(0).W), w);
    Poll();
    EXPECT_NE(Text(Row(0).Value), QStringLiteral("XXX.XX")) << "the next poll is live again";
}

// A zero divider on axis 1: axis 0 is shown, axes 1 and 2 keep their texts, one message. A
// poll running beneath the open box (the box is modal, the poll timer goes on) opens no other.
TEST_F(Display, ZeroDividerStopsThePassWithOneMessage) {
    Poll([](sim::Board& b, double now) {
        b.SetPosition(0, 7300, now);
        b.SetPosition(2, 7300, now);
    });
    const QString axis2 = Text(Row(2).Value);
    int nestedPolls = 0;
    // Runs while the message box is open and fires the poll timer at most twice, so two nested
    // polls meet the same zero divider.
    duringMessage = [&] {
        if (nestedPolls++ < 2)
            Link().DROTimer();
    };
    Poll([](sim::Board& b, double now) {
        b.SetPosition(0, -1, now);
        b.SetPosition(2, 7212, now);
        b.Axis(1).params.dividers[8] = 0;
    });
    // Axis 0 is handled before axis 1 hits the zero divider, so it shows -1 as 359.95; axis 2
    // comes after and keeps its 5.00 instead of 7212's 0.60.
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("359.95"));
    EXPECT_EQ(Text(Row(2).Value), axis2);
    // Three polls met the zero divider, but only one message was shown; the nested ones reached
    // only the meDebug2 pane.
    EXPECT_EQ(messages, std::vector<std::string>{"Controller info: Division by zero"});
    EXPECT_TRUE(Control<QPlainTextEdit>("meDebug2")
                    ->toPlainText()
                    .contains(QStringLiteral("Controller info: Division by zero")))
        << "the polls beneath the open box wrote to the debug pane";
}

// The W texts typed into rows 0 and 1 survive the poll; only the selected row 2 is rewritten, with
// its axis' current work piece 3.
TEST_F(Display, OnlyTheSelectedRowsWorkPieceIsShown) {
    form->SelectAxis(2);
    Link().axis(2)->SetWCurrent(3);
    Row(0).W->setText(QStringLiteral("7"));
    Row(1).W->setText(QStringLiteral("7"));
    Poll();
    EXPECT_EQ(Text(Row(0).W), QStringLiteral("7"));
    EXPECT_EQ(Text(Row(1).W), QStringLiteral("7"));
    EXPECT_EQ(Text(Row(2).W), QStringLiteral("3"));
}

// With axis 1 selected, referencing marked running and the R0 page open, each label tick while
// axis 1 reports flags 0x40 swaps row 1's name between green and magenta and the start button
// between images 17 and 18; the unselected row 0 stays white.
TEST_F(Display, ArmedReferenceRunBlinksAndReturnsToTheMainPage) {
    form->SelectAxis(1);
    form->SetReferencingRunning(1, true);
    form->ChangeAction(QStringLiteral("tabSetR0"))->trigger();
    Poll([](sim::Board& b, double) { b.Axis(1).flags = 0x40; });
    std::vector<std::uint32_t> colors;
    std::vector<int> images;
    for (int tick = 0; tick < 4; ++tick) {
        form->TMRDROLabelChangeTimer();
        colors.push_back(TextColor(Row(1).Name));
        images.push_back(Button("btnStartR0x")->property("imageIndex").toInt());
    }
    EXPECT_EQ(colors,
              (std::vector<std::uint32_t>{cColorGreen, cColorMagenta, cColorGreen, cColorMagenta}));
    EXPECT_EQ(images, (std::vector<int>{17, 18, 17, 18}));
    EXPECT_EQ(TextColor(Row(0).Name), cColorWhite);
    EXPECT_EQ(Control<QStackedWidget>("tabList")->currentWidget(), Tab("tabSetR0"));

    // Once the flags clear, a single tick restores white and image 17 and returns the stack to the
    // main page.
    Poll([](sim::Board& b, double) { b.Axis(1).flags = 0; });
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(TextColor(Row(1).Name), cColorWhite);
    EXPECT_EQ(Button("btnStartR0x")->property("imageIndex").toInt(), 17);
    EXPECT_EQ(Control<QStackedWidget>("tabList")->currentWidget(), Tab("tabMain"));
}

} // namespace
