// The approach gauge under each read-out and the division run as the machinist meets them at
// 800×480: the needle's side and the arrow, the run page operated by touch (start, mark, undo,
// end), the ring's filled marks, the warning of a position done before, the question before a
// divider change, and the run resumed after a restart. 7200 increments a revolution and a
// divider of 24: a position every 300 increments, the finest window 10 to either side.

#include "ApproachGauge.h"
#include "DivisionRing.h"
#include "DoubleTone.h"
#include "IniFile.h"
#include "ReadoutButton.h"
#include "TouchFixture.h"

#include <QImage>

#include <filesystem>
#include <thread>

namespace {

constexpr std::uint8_t kSetDividerIndex = 8;

class DivisionRunWindow : public TouchTest {
protected:
    DivisionRunWindow() {
        fakeTone = true;
        Show();
        Poll([](sim::Board& b, double) { b.Axis(0).slot = 8; }); // divider 24 in force
        Stand(0);
    }
    // Axis 0 stands at `increments`; one poll.
    void Stand(std::int64_t increments) {
        Poll([increments](sim::Board& b, double now) { b.SetPosition(0, increments, now); });
        QCoreApplication::processEvents();
    }
    TReadoutButton* Readout(int row) const { return static_cast<TReadoutButton*>(Row(row).Value); }
    // The run page from the divider page's bar, by touch.
    void OpenRunPage() {
        Tap(Row(0).Divider);
        Tap(QStringLiteral("btnDivisionRun"));
        ASSERT_EQ(CurrentPage(), Tab("tabDivisionRun"));
    }
    QString Label(const char* name) const { return Control<QLabel>(name)->text(); }
    std::string RunFile() const { return folder.file("DROrun.ini"); }
    std::vector<std::string> LogEvents() const {
        std::vector<std::string> events;
        std::istringstream in(ReadWholeFile(folder.file("DROrunlog.csv")));
        std::string line;
        std::getline(in, line); // the header
        while (std::getline(in, line))
            events.push_back(line.substr(line.rfind(',') + 1));
        return events;
    }
    // Starts a run on axis 0 by touch, with marks only (dwell 0).
    void StartMarkingRun() {
        OpenRunPage();
        Enter(Box("nbRunDwell"), QStringLiteral("0"));
        Tap(QStringLiteral("btnRunStart"));
    }
};

// Short of the position, inside the finest window and past it: the needle stands left of the
// middle, on it, right of it; outside the finest window an arrow beside the needle points the
// way to turn; without a current value the gauge is grey, without needle or arrow.
TEST_F(DivisionRunWindow, TheGaugeShowsTheSideAndTheWayToTurn) {
    const struct {
        std::int64_t increments;
        TTurn turn;
        int side; // of the needle against the middle
    } cases[] = {{260, TTurn::Increase, -1}, {302, TTurn::None, 0}, {340, TTurn::Decrease, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.increments);
        Stand(c.increments);
        TReadoutButton* value = Readout(0);
        const TGaugeReading& reading = value->Gauge();
        ASSERT_TRUE(reading.current);
        EXPECT_EQ(TurnOf(reading), c.turn);
        const QRect box = value->GaugeBox();
        const TGaugeLayout layout = LayOutGauge(box, reading);
        const int middle = layout.scale.left() + (layout.scale.width() - 1) / 2;
        const int x = NeedleX(box, reading);
        if (c.side == 0) // inside the finest window: the innermost quarter of the scale
            EXPECT_LT(std::abs(x - middle), layout.scale.width() / 8);
        else
            EXPECT_EQ(x < middle ? -1 : 1, c.side) << x << " against " << middle;
        // what is painted: the needle in its class's colour, the arrow white beside it
        const QImage face = value->grab().toImage();
        const int y = box.top() + box.height() / 2;
        const QColor needle = face.pixelColor(x, box.top() + 1);
        const QColor expected = c.turn == TTurn::None ? QColor(Qt::green) : QColor(Qt::red);
        EXPECT_EQ(needle, expected) << needle.name().toStdString();
        if (c.turn != TTurn::None) {
            const int towards = c.turn == TTurn::Increase ? 1 : -1;
            EXPECT_EQ(face.pixelColor(x + towards * 9, y), QColor(Qt::white));
        }
    }
    form->ShowDisconnected();
    EXPECT_FALSE(Readout(0)->Gauge().current);
    EXPECT_EQ(TurnOf(Readout(0)->Gauge()), TTurn::None);
}

// A run by touch: start, mark two positions, the ring fills them; undo takes the last back; a
// mark on a position done before warns with the double tone and an orange progress; End asks,
// then removes the run's state. The record has a line for each step.
TEST_F(DivisionRunWindow, ARunByTouchFillsTheRing) {
    StartMarkingRun();
    EXPECT_EQ(Label("lblRunProgress"), QStringLiteral("0 of 24 done \u00b7 next 0"));
    for (const std::int64_t position : {300, 600}) {
        Stand(position);
        Tap(QStringLiteral("btnRunMark"));
    }
    EXPECT_EQ(Label("lblRunProgress"), QStringLiteral("2 of 24 done \u00b7 next 3"));
    EXPECT_EQ(Readout(0)->Gauge().progress, QStringLiteral("2/24"));
    auto* ring = Control<TDivisionRing>("ringDivisionRun");
    const QImage drawn = ring->grab().toImage();
    const auto filled = [&](int position) {
        const QPoint at = ring->MarkCentre(position).toPoint();
        return drawn.pixelColor(at).green() > 150 && drawn.pixelColor(at).red() < 80;
    };
    EXPECT_TRUE(filled(1));
    EXPECT_TRUE(filled(2));
    EXPECT_FALSE(filled(3));
    EXPECT_FALSE(filled(0));

    Tap(QStringLiteral("btnRunUndo"));
    EXPECT_EQ(Label("lblRunProgress"), QStringLiteral("1 of 24 done \u00b7 next 2"));

    Stand(300); // back on position 1, done before
    Tap(QStringLiteral("btnRunMark"));
    EXPECT_EQ(Label("lblRunState"), QStringLiteral("Position 1 was done before."));
    EXPECT_EQ(Readout(0)->Gauge().progressColour, QColor(0xFF, 0xA5, 0x00));
    EXPECT_TRUE(tone->Running()) << "the warning sounds";
    EXPECT_EQ(tone->GetFrequency(), cWarningPitch);
    EXPECT_EQ(tone->GetPulseDuration(), cWarningPulseMs);

    Stand(1650); // half way between positions 5 and 6
    Tap(QStringLiteral("btnRunMark"));
    EXPECT_EQ(Label("lblRunState"),
              QStringLiteral("The axis stands in no finest window: nothing to mark."));

    answerYes = false;
    Tap(QStringLiteral("btnRunEnd"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(RunFile())) << "kept on No";
    answerYes = true;
    Tap(QStringLiteral("btnRunEnd"));
    EXPECT_FALSE(std::filesystem::exists(RunFile()));
    EXPECT_EQ(Label("lblRunProgress"), QStringLiteral("No division run"));
    EXPECT_TRUE(Readout(0)->Gauge().progress.isEmpty());
    EXPECT_EQ(LogEvents(),
              (std::vector<std::string>{"started", "done", "done", "undone", "ended"}));
    EXPECT_TRUE(messages.empty());
}

// With a dwell, resting in the finest window counts by itself.
TEST_F(DivisionRunWindow, RestingForTheDwellCounts) {
    OpenRunPage();
    Enter(Box("nbRunDwell"), QStringLiteral("0.1"));
    Tap(QStringLiteral("btnRunStart"));
    Stand(300);
    EXPECT_EQ(Readout(0)->Gauge().progress, QStringLiteral("0/24"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Stand(301);
    EXPECT_EQ(Readout(0)->Gauge().progress, QStringLiteral("1/24"));
    EXPECT_EQ(LogEvents(), (std::vector<std::string>{"started", "done"}));
}

// Choosing another divider during a run asks first: No changes nothing, Yes ends the run and
// sends the divider.
TEST_F(DivisionRunWindow, ADividerChangeAsksWhetherToEndTheRun) {
    StartMarkingRun();
    Tap(QStringLiteral("btnBack_tabDivisionRun"));
    TakeRequests();
    answerYes = false;
    Tap(Row(0).Divider);
    TapItem(Control<QListWidget>("lbDivider"), QStringLiteral("12"), true);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("A division run of 24 positions is on for axis"),
              std::string::npos);
    for (const TBytes& frame : TakeRequests())
        EXPECT_NE(frame[1], kSetDividerIndex) << "no divider sent";
    EXPECT_TRUE(std::filesystem::exists(RunFile()));

    answerYes = true;
    ASSERT_EQ(CurrentPage(), Tab("tabMain"));
    Tap(Row(0).Divider);
    ASSERT_EQ(CurrentPage(), Tab("tabDivSel"));
    // another slot: two taps on one spot, however far apart, make a double tap for the test's
    // touch screen
    TapItem(Control<QListWidget>("lbDivider"), QStringLiteral("8"), true);
    EXPECT_FALSE(std::filesystem::exists(RunFile()));
    bool sent = false;
    for (const TBytes& frame : TakeRequests())
        sent = sent || frame[1] == kSetDividerIndex;
    EXPECT_TRUE(sent);
}

// The run outlives the window: started again, the panel shows it where it was.
TEST_F(DivisionRunWindow, ARestartResumesTheRun) {
    StartMarkingRun();
    Stand(300);
    Tap(QStringLiteral("btnRunMark"));
    form->close(); // as the operator leaves the panel: both settings files saved
    form.reset();
    Show();
    Poll([](sim::Board& b, double) { b.Axis(0).slot = 8; });
    Stand(0);
    EXPECT_EQ(Readout(0)->Gauge().progress, QStringLiteral("1/24"));
    EXPECT_EQ(
        TIniFile(folder.file("DROAPPconfig.ini")).ReadInteger("DivisionRun", "DwellTime_ms", -1), 0)
        << "the dwell time is kept with the window's settings";
}

// A damaged run file is told at start, kept, and the panel starts without a run.
TEST_F(DivisionRunWindow, ADamagedRunFileIsToldAtStart) {
    form.reset();
    WriteWholeFile(RunFile(), "[DivisionRun]\nAxis=1\nDivider=0\n");
    messages.clear();
    Show();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("is damaged (no divider 1 to 65535)"), std::string::npos)
        << messages[0];
    EXPECT_FALSE(std::filesystem::exists(RunFile()));
}

} // namespace

namespace {

// Beyond 120 positions the ring is a track with the positions done as arcs: half of 1000 done
// fills the right half, and 65535 positions draw as well.
TEST(DivisionRing, LargeDividersDrawTheDonePositionsAsArcs) {
    TDivisionRing ring;
    ring.resize(300, 300);
    for (const std::uint16_t divider : {1000, 65535}) {
        SCOPED_TRACE(divider);
        TRingState state;
        state.divider = divider;
        state.done.assign(divider, false);
        for (std::size_t p = 0; p < divider / 2u; ++p)
            state.done[p] = true;
        state.next = divider / 2;
        ring.SetState(state);
        const QImage drawn = ring.grab().toImage();
        const auto green = [&](int position) {
            const QColor c = drawn.pixelColor(ring.MarkCentre(position).toPoint());
            return c.green() > 150 && c.red() < 80;
        };
        EXPECT_TRUE(green(divider / 4));
        EXPECT_TRUE(green(divider / 8));
        EXPECT_FALSE(green(divider * 3 / 4));
    }
}

} // namespace
