// A division run driven over the simulated board: the board's axis 0 is put where a machinist
// would crank it, the link polls it, the evaluation finds the nearest position, and the run
// keeper counts, warns, saves and records. 7200 increments a revolution and a divider of 24:
// a position every 300 increments, the finest window 10 increments to either side.

#include "ControllerFixture.h"
#include "DivisionRunFiles.h"
#include "DivisionRunKeeper.h"
#include "PositionEvaluation.h"

#include <filesystem>
#include <initializer_list>

namespace {

using sim::Fault;

constexpr std::int64_t kDwellMs = 2000;

// The board's position of axis 0 at a time on the run's clock.
struct Stand {
    std::int64_t increments;
    std::int64_t ms;
};

class DivisionRunOverTheBoard : public ControllerTest {
protected:
    DivisionRunOverTheBoard() : keeper(folder.path(), [] { return std::time_t(1765634709); }) {
        ConnectBoard();
        Divider(24);
    }
    void Divider(std::uint16_t divider) {
        // 24 in its own slot, as the panel's settings have it too: a reconnection, which sends
        // the panel's dividers and slot, keeps it
        Board()->WithBoard([divider](sim::Board& b, double now) {
            b.Axis(0).slot = divider == 24 ? 8 : 9;
            b.Axis(0).params.dividers[b.Axis(0).slot] = divider;
            b.SetPosition(0, 0, now);
            return 0;
        });
        controller->DROTimer();
    }
    // The axis stands at each place from its time on until the next one's; the link polls it
    // every 100 ms and hands each poll to the run. The run's events in order.
    std::vector<TRunEvent> Crank(std::initializer_list<Stand> stands) {
        std::vector<TRunEvent> events;
        for (const Stand& stand : stands) {
            if (last)
                for (std::int64_t ms = last->ms + 100; ms < stand.ms; ms += 100)
                    PollAt(last->increments, ms, events);
            PollAt(stand.increments, stand.ms, events);
            last = stand;
        }
        return events;
    }
    void PollAt(std::int64_t increments, std::int64_t ms, std::vector<TRunEvent>& events) {
        Board()->WithBoard([increments](sim::Board& b, double now) {
            b.SetPosition(0, increments, now);
            return 0;
        });
        controller->DROTimer();
        TDROAxis& axis = *controller->axis(0);
        const TPositionEvaluation evaluation = EvaluateAxisPosition(axis);
        const TRunStep step =
            keeper.Poll(0, axis.mGetCurrentDivider(), RunSampleOf(axis, evaluation, ms), kDwellMs);
        if (step.event != TRunEvent::None)
            events.push_back(step.event);
    }
    std::vector<std::int32_t> DonePositions() const {
        std::vector<std::int32_t> done;
        for (std::int32_t p = 0; p < keeper.Run()->Divider(); ++p)
            if (keeper.Run()->IsDone(p))
                done.push_back(p);
        return done;
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadWholeFile(keeper.LogPath()));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TDivisionRunKeeper keeper;
    std::optional<Stand> last; // where the axis stands since when
};

struct RunCase {
    const char* name;
    std::vector<Stand> stands; // cranked after position 1 was done at 2000 ms
    std::vector<TRunEvent> events;
    std::vector<std::int32_t> done;
    std::int32_t next;
};

class RunSequences : public DivisionRunOverTheBoard, public testing::WithParamInterface<RunCase> {};

TEST_P(RunSequences, CountWarnAndNext) {
    const RunCase& c = GetParam();
    ASSERT_TRUE(keeper.Start(0, 24));
    ASSERT_EQ(Crank({{300, 0}, {303, 1000}, {298, 2000}}), std::vector{TRunEvent::Counted});
    std::vector<TRunEvent> events;
    for (const Stand& stand : c.stands)
        for (TRunEvent e : Crank({stand}))
            events.push_back(e);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(DonePositions(), c.done);
    EXPECT_EQ(keeper.Run()->Next(), c.next);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunSequences,
    testing::Values(
        // on position 2 from 3000 ms: 2 s later it counts, not before
        RunCase{"DwellLongEnough",
                {{600, 3000}, {605, 4000}, {601, 4999}, {600, 5000}, {600, 6000}},
                {TRunEvent::Counted},
                {1, 2},
                3},
        RunCase{"DwellTooShort", {{600, 3000}, {600, 4900}, {700, 5000}}, {}, {1}, 2},
        // slowly through position 2's window, never at rest there long enough
        RunCase{"PassingThrough",
                {{585, 3000}, {592, 3500}, {600, 4000}, {608, 4500}, {615, 5000}},
                {},
                {1},
                2},
        // back onto position 1: the warning once, at rest for half a second
        RunCase{"DoubledPosition",
                {{450, 3000}, {300, 4000}, {301, 4400}, {300, 4500}, {300, 9000}},
                {TRunEvent::AlreadyDone},
                {1},
                2},
        // position 2 skipped: 3 counts, the ring keeps 2 open, and next goes on from 3
        RunCase{"SkippedPosition", {{900, 3000}, {900, 5000}}, {TRunEvent::Counted}, {1, 3}, 4},
        // leaving and coming back restarts the dwell
        RunCase{"LeftAndBack",
                {{600, 3000}, {620, 4500}, {600, 4600}, {600, 6500}, {600, 6600}},
                {TRunEvent::Counted},
                {1, 2},
                3}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST_F(DivisionRunOverTheBoard, TheLastPositionFinishesTheRun) {
    Divider(4);
    ASSERT_TRUE(keeper.Start(0, 4));
    EXPECT_EQ(Crank({{0, 0}, {0, 2000}, {1800, 3000}, {1800, 5000}, {3600, 6000}, {3600, 8000}}),
              (std::vector{TRunEvent::Counted, TRunEvent::Counted, TRunEvent::Counted}));
    // just below a whole turn the nearest position is 0 again: already done
    EXPECT_EQ(Crank({{7195, 9000}, {7195, 9500}}), std::vector{TRunEvent::AlreadyDone});
    EXPECT_EQ(Crank({{5400, 10000}, {5400, 12000}}), std::vector{TRunEvent::Finished});
    EXPECT_TRUE(keeper.Run()->Finished());
    EXPECT_EQ(keeper.Run()->Next(), -1);
}

// Polls fail while the link is down; the rest on a position starts anew after it is back, and
// what was done before stays done.
TEST_F(DivisionRunOverTheBoard, ALostLinkInTheMiddle) {
    ASSERT_TRUE(keeper.Start(0, 24));
    Crank({{300, 0}, {300, 2000}, {600, 3000}, {600, 4000}});
    Board()->InjectFault(Fault::CloseMidReply);
    controller->DROTimer();
    keeper.Interrupt(); // as the window does when the link goes down
    last.reset();       // and no polls while it is
    ASSERT_FALSE(controller->isConnected());
    TDeviceInfo info;
    ASSERT_EQ(controller->Connect("MIRVO_DRO", true, info), DRO_SUCCESS);
    EXPECT_TRUE(Crank({{600, 4200}, {600, 6100}}).empty()) << "a fresh dwell after the loss";
    EXPECT_EQ(Crank({{600, 6200}}), std::vector{TRunEvent::Counted});
    EXPECT_EQ(DonePositions(), (std::vector<std::int32_t>{1, 2}));
}

// The run is saved with every change: a new keeper (the panel started again) resumes it, with
// undo reaching back as before.
TEST_F(DivisionRunOverTheBoard, ARestartInTheMiddleResumesTheRun) {
    ASSERT_TRUE(keeper.Start(0, 24));
    Crank({{300, 0}, {300, 2000}, {600, 3000}, {600, 5000}, {1500, 6000}, {1500, 8000}});
    const std::string saved = ReadWholeFile(keeper.RunPath());
    EXPECT_NE(saved.find("Done=1-2,5\n"), std::string::npos) << saved;

    TDivisionRunKeeper restarted(folder.path());
    EXPECT_EQ(restarted.Load(), std::nullopt);
    ASSERT_NE(restarted.Run(), nullptr);
    EXPECT_EQ(restarted.Run()->Id(), keeper.Run()->Id());
    EXPECT_EQ(restarted.Run()->DoneCount(), 3);
    EXPECT_EQ(restarted.Undo(), 5);
    EXPECT_EQ(restarted.Undo(), 2);
    EXPECT_EQ(restarted.Run()->Next(), 2);
    EXPECT_EQ(TDivisionRunKeeper(folder.path()).Load(), std::nullopt);
}

// The record: one line per event, the deviation at the moment the position counted.
TEST_F(DivisionRunOverTheBoard, TheRecordHasALinePerPosition) {
    ASSERT_TRUE(keeper.Start(0, 24));
    const std::string id = keeper.Run()->Id();
    Crank({{300, 0}, {302, 2000}, {598, 3000}, {598, 5000}});
    keeper.Undo();
    keeper.End();
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "time,axis,divider,position,deviation,run id,event");
    const char* const expected[] = {"0,24,,,%,started", "0,24,1,0.1000,%,done",
                                    "0,24,2,-0.1000,%,done", "0,24,2,,%,undone", "0,24,,,%,ended"};
    for (int i = 0; i < 5; ++i) {
        std::string want = expected[i];
        want.replace(want.find('%'), 1, id);
        const std::string& line = lines[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(line.substr(line.find(',') + 1), want);
        EXPECT_EQ(line.find(','), 19u) << "the local time, " << line;
    }
    EXPECT_FALSE(std::filesystem::exists(keeper.RunPath())) << "an ended run leaves no state";
}

// A damaged run file is reported, kept beside as a damaged copy, and a new run starts clean.
TEST_F(DivisionRunOverTheBoard, ADamagedRunFileIsKeptAndReported) {
    for (const char* content :
         {"[DivisionRun]\nAxis=0\nDivider=24\nId=x\nDone=3-30\n",
          "[DivisionRun]\nAxis=7\nDivider=24\nId=x\n", "[DivisionRun\nAxis=0\n",
          "[DivisionRun]\nAxis=0\nDivider=24\nId=x\nDone=1\nHistory=2\n"}) {
        SCOPED_TRACE(content);
        WriteWholeFile(keeper.RunPath(), content);
        const std::optional<std::string> problem = keeper.Load();
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find("is damaged"), std::string::npos) << *problem;
        EXPECT_EQ(keeper.Run(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(keeper.RunPath()));
        int copies = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().rfind("DROrun.ini.damaged-", 0) == 0) {
                ++copies;
                EXPECT_EQ(ReadWholeFile(entry.path().string()), content);
                std::filesystem::remove(entry.path());
            }
        EXPECT_EQ(copies, 1);
    }
    ASSERT_TRUE(keeper.Start(0, 24));
    EXPECT_TRUE(std::filesystem::exists(keeper.RunPath()));
}

// Another divider in force on the run's axis: nothing counts until the run's divider is back.
TEST_F(DivisionRunOverTheBoard, AnotherDividerInForceHoldsTheRun) {
    ASSERT_TRUE(keeper.Start(0, 24));
    Divider(12);
    EXPECT_TRUE(Crank({{600, 0}, {600, 3000}}).empty());
    EXPECT_TRUE(keeper.Waiting());
    Divider(24);
    EXPECT_EQ(Crank({{600, 4000}, {600, 6000}}), std::vector{TRunEvent::Counted});
    EXPECT_FALSE(keeper.Waiting());
}

// A write the folder refuses: the run goes on in memory, the error is told once.
TEST_F(DivisionRunOverTheBoard, RefusedWritesAreToldOnce) {
    WriteWholeFile(folder.file("blocker"), "a file where the folder should be");
    TDivisionRunKeeper nowhere(folder.file("blocker"));
    ASSERT_TRUE(nowhere.Start(0, 24));
    EXPECT_TRUE(nowhere.TakeError().has_value());
    EXPECT_EQ(nowhere.TakeError(), std::nullopt);
    EXPECT_EQ(nowhere.Run()->Divider(), 24);
}

} // namespace
