// The machinist's conveniences of the model: angles in degrees, minutes and seconds, the zero
// undo, the approach direction judged from polls, and the one-turn calibration.

#include "AngleDms.h"
#include "ApproachDirection.h"
#include "DROAxis.h"
#include "OneTurnCalibration.h"
#include "ZeroUndo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// --- degrees, minutes, seconds -------------------------------------------------------------------

TEST(AngleDms, SecondsCarryTheDecimalsTheEncoderResolves) {
    const struct {
        double incrPerRot;
        int decimals;
    } cases[] = {
        {7200, 0},        // 180″ an increment
        {1296000, 0},     // exactly 1″
        {1296001, 1},     // just under 1″
        {12960000, 1},    // exactly 0.1″
        {160000 * 40, 1}, // 0.2025″ (4000-line encoder, 40:1 worm, ×40 again)
        {129600000, 2},   // 0.01″
        {1e12, 3},        // finer than any read-out: three decimals at most
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsSecondDecimals(c.incrPerRot / 360.0), c.decimals) << c.incrPerRot;
}

TEST(AngleDms, RoundingIsExactAndCarries) {
    const struct {
        double degrees;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0, 0, "0°00′00″"},
        {12.504166666666666, 0, "12°30′15″"},
        {12.50425, 1, "12°30′15.3″"},
        {359.99999, 1, "0°00′00.0″"},     // 359°59′59.964″ rounds to a full turn
        {359.9999722, 1, "359°59′59.9″"}, // 359°59′59.90″ stays
        {359.99999, 2, "359°59′59.96″"},
        {29.999999, 0, "30°00′00″"},     // seconds carry into minutes and degrees
        {10.99998625, 1, "11°00′00.0″"}, // 10°59′59.9505″ carries at one decimal
        {10.99998625, 2, "10°59′59.95″"},
        {-12.504166666666666, 0, "-12°30′15″"},
        {-0.0000001, 1, "0°00′00.0″"}, // never a negative zero
        {-359.99999, 1, "0°00′00.0″"}, // a full turn backwards is 0° as well
        {370.25, 0, "10°15′00″"},      // beyond a turn: the part within one
        {1.0 / 3600 * 0.05, 2, "0°00′00.05″"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDms(ToDms(c.degrees, c.decimals), "."), c.text) << c.degrees;
    EXPECT_EQ(FormatDms(ToDms(12.50425, 1), ","), "12°30′15,3″");
    EXPECT_EQ(FormatDms(ToDms(std::nan(""), 0), "."), "0°00′00″");
}

// --- zero undo -----------------------------------------------------------------------------------

TEST(ZeroUndo, OfferedForTenSecondsAndTakenOnce) {
    TZeroUndo undo;
    EXPECT_FALSE(undo.Offered(0));
    const TZeroUndoEntry entry{1, TAxisZeroState{12.5, true, vmDIVIDER, 2}, false};
    undo.Offer(entry, 1000);
    ASSERT_TRUE(undo.Offered(1000));
    EXPECT_EQ(undo.Offered(1000)->Before, entry.Before);
    EXPECT_TRUE(undo.Offered(10999));
    EXPECT_FALSE(undo.Offered(11000)); // ten seconds on, the offer is gone
    EXPECT_FALSE(undo.Offered(999));   // a clock that went back does not keep it open
    EXPECT_FALSE(undo.Take(11000));

    undo.Offer(entry, 20000);
    undo.Offer(TZeroUndoEntry{2, {}, true}, 25000); // the latest change is the one undone
    const auto taken = undo.Take(30000);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->Axis, 2);
    EXPECT_TRUE(taken->WorkPieceChosen);
    EXPECT_FALSE(undo.Take(30000)); // once
}

TEST(ZeroUndo, TheStateOfAnAxisKeepsAShiftThatIsSwitchedOff) {
    TDROAxis axis;
    axis.Params().mSetShift(42.25);
    axis.Params().SetShiftEnabled(false);
    axis.Params().ViewMode = vmDIVIDER;
    axis.Params().CurrentW0Index = 3;
    EXPECT_EQ(ZeroStateOf(axis), (TAxisZeroState{42.25, false, vmDIVIDER, 3}));
}

// --- approach direction --------------------------------------------------------------------------

struct TPoll {
    std::int64_t increments;
    bool inFinest;
    bool notice; // what the row shows after this poll
};

void ExpectNotices(TApproach wanted, const std::vector<TPoll>& polls, const char* name) {
    TApproachJudge judge;
    for (std::size_t i = 0; i < polls.size(); ++i)
        EXPECT_EQ(judge.Feed(wanted, polls[i].increments, polls[i].inFinest), polls[i].notice)
            << name << ", poll " << i;
}

TEST(ApproachDirection, JudgedFromConsecutivePolls) {
    using A = TApproach;
    // arriving increasing, resting: right
    ExpectNotices(A::Increasing, {{90, false, false}, {95, true, false}, {95, true, false}},
                  "increasing onto it");
    // arriving decreasing: back off, until it rests again after arriving increasing
    ExpectNotices(A::Increasing,
                  {{110, false, false},
                   {105, true, false}, // still moving: not judged yet
                   {105, true, true},  // at rest, came down: back off
                   {120, false, true}, // backing off past the window: still told
                   {80, false, true},
                   {99, true, true},    // moving in again, not at rest
                   {100, true, true},   // still moving
                   {100, true, false}}, // at rest, came up: right
                  "decreasing onto it, then backed off");
    // overshooting and coming back inside the window: the way it came last is decreasing
    ExpectNotices(A::Increasing,
                  {{90, false, false}, {101, true, false}, {99, true, false}, {99, true, true}},
                  "reversal inside the window");
    // the other setting mirrors it
    ExpectNotices(A::Decreasing, {{90, false, false}, {100, true, false}, {100, true, true}},
                  "decreasing wanted, arrived increasing");
    ExpectNotices(A::Decreasing, {{110, false, false}, {100, true, false}, {100, true, false}},
                  "decreasing wanted and done");
    // at rest outside every window: not judged
    ExpectNotices(A::Increasing, {{110, false, false}, {50, false, false}, {50, false, false}},
                  "at rest between positions");
    // a panel started with the axis already on a position knows no direction
    ExpectNotices(A::Increasing, {{100, true, false}, {100, true, false}}, "no movement seen");
    ExpectNotices(A::Off, {{110, false, false}, {100, true, false}, {100, true, false}}, "off");
}

TEST(ApproachDirection, ALostLinkForgetsTheWayItCame) {
    TApproachJudge judge;
    judge.Feed(TApproach::Increasing, 110, false);
    judge.Feed(TApproach::Increasing, 100, true);
    EXPECT_TRUE(judge.Feed(TApproach::Increasing, 100, true));
    judge.Reset();
    EXPECT_FALSE(judge.Notice());
    EXPECT_FALSE(judge.Feed(TApproach::Increasing, 100, true));
    EXPECT_FALSE(judge.Feed(TApproach::Increasing, 100, true));
}

TEST(ApproachDirection, TheNoticeNamesTheWay) {
    EXPECT_EQ(ApproachNotice(TApproach::Increasing), "back off and approach ↻");
    EXPECT_EQ(ApproachNotice(TApproach::Decreasing), "back off and approach ↺");
    EXPECT_EQ(ApproachNotice(TApproach::Off), "");
    EXPECT_EQ(ApproachFromInt(2), TApproach::Decreasing);
    EXPECT_EQ(ApproachFromInt(7), TApproach::Off);
}

// --- one-turn calibration ------------------------------------------------------------------------

TTransmission Transmission(std::uint32_t resolution, std::uint32_t numerator,
                           std::uint32_t denominator) {
    TTransmission t;
    t.EncoderResolution = resolution;
    t.Numerator = numerator;
    t.Denominator = denominator;
    return t;
}

TEST(OneTurnCalibration, ProposesTheTransmissionsThatGiveTheTurn) {
    using P = TTransmissionProposal;
    const struct {
        std::int64_t start, end;
        TTransmission current;
        bool matches;
        std::optional<P> keepEncoder, keepGear;
    } cases[] = {
        // the current transmission gives it, either way round
        {1000, 161000, Transmission(4000, 40, 1), true, {}, {}},
        {-5000, -165000, Transmission(4000, 40, 1), true, {}, {}},
        // an unknown worm: 37.5:1 is 75:2 in lowest terms; the current worm needs 3750 lines
        {0, 150000, Transmission(4000, 40, 1), false, P{4000, 75, 2}, P{3750, 40, 1}},
        // the same, turned backwards across zero
        {70000, -80000, Transmission(4000, 40, 1), false, P{4000, 75, 2}, P{3750, 40, 1}},
        // a non-integer current ratio kept: 4096 lines × 75:2
        {0, 153600, Transmission(4000, 75, 2), false, P{4000, 192, 5}, P{4096, 75, 2}},
        // no whole encoder fits the current ratio
        {0, 160003, Transmission(4000, 40, 1), false, std::nullopt, std::nullopt},
        {0, 7201, Transmission(7200, 1, 1), false, P{7200, 7201, 7200}, P{7201, 1, 1}},
    };
    for (const auto& c : cases) {
        const TCalibration r = CalibrateOneTurn(c.start, c.end, c.current);
        EXPECT_EQ(r.IncrPerRot, static_cast<std::uint64_t>(std::llabs(c.end - c.start)));
        EXPECT_EQ(r.MatchesCurrent, c.matches) << c.end;
        EXPECT_EQ(r.KeepEncoder, c.keepEncoder) << c.end;
        EXPECT_EQ(r.KeepGear, c.keepGear) << c.end;
    }
}

TEST(OneTurnCalibration, NoTurnOrTooLargeATurnIsRefused) {
    const TTransmission t = Transmission(4000, 40, 1);
    EXPECT_THROW(CalibrateOneTurn(5, 5, t), std::invalid_argument);
    EXPECT_THROW(CalibrateOneTurn(0, 4294967296LL, t), std::invalid_argument);
    EXPECT_EQ(CalibrateOneTurn(0, 4294967295LL, Transmission(1, 1, 1)).IncrPerRot, 4294967295u);
    EXPECT_THROW(CalibrateOneTurn(INT64_MIN, INT64_MAX, t), std::invalid_argument);
    EXPECT_EQ(DescribeProposal({4000, 75, 2}), "4000 increments × 75:2");
}

} // namespace
