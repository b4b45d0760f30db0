/*
 * Tests the axis model directly: the defaults of a new axis, what SetDefaultValues resets and what
 * it keeps, bounds on divider and work-piece indexes, one-level resolution of work-piece
 * references, conversions between offsets and increments, and counts measured from the current
 * work piece. ErrorOf turns an EAxisError into its message so the text can be compared.
 */
#include "uDROAxis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns "(no error)" when the action throws nothing. Exceptions other than EAxisError pass
// straight through to the test.
template <typename F> std::string ErrorOf(F&& action) {
    try {
        action();
    } catch (const EAxisError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(AxisModel, DefaultsOfANewAxis) {
    TDROAxis axis;
    const TAxisParams& p = axis.Params();
    EXPECT_EQ(axis.Name(), "DRO_AXIS");
    EXPECT_EQ(axis.Mode(), TAxisMode::cyclic);
    // Ten slots. Slot 9 is the custom divider, which other tests set.
    const std::uint16_t dividers[] = {1, 2, 3, 4, 5, 6, 8, 12, 24, 100};
    for (int i = 0; i < DRO_MAX_DIVIDERS; ++i)
        EXPECT_EQ(p.mGetDivider(i), dividers[i]);
    EXPECT_EQ(p.PositionMonitor->ToneFrequencyLeft, 3500u);
    EXPECT_EQ(p.PositionMonitor->ToneFrequencyRight, 4000u);
    EXPECT_EQ(p.PositionMonitor->WarnLevel[0].Deviation, 500u);
    EXPECT_EQ(p.PositionMonitor->WarnLevel[1].Frequency, 1500);
    EXPECT_EQ(p.PositionMonitor->WarnLevel[2].Deviation, 3000u);
    EXPECT_EQ(p.Transmission->UnitTextShort, "\xC2\xB0");
    EXPECT_EQ(p.Transmission->LCDDividerFormat, "##0.000");
    for (int i = 0; i < cMAX_WORK_PIECE_CNT; ++i) {
        EXPECT_EQ(p.W0xList[i]->Name(), "Work piece " + std::to_string(i));
        EXPECT_EQ(p.W0xList[i]->CurrentID(), i);
        EXPECT_EQ(p.W0xList[i]->ReferenceID(), cWP_M0ID);
    }
    // A new axis has W0 selected as its current piece.
    EXPECT_EQ(p.CurrentW0x, p.W0xList[0].get());
    EXPECT_EQ(p.ViewMode, vmDEGREE);
    EXPECT_DOUBLE_EQ(axis.mGetResolution(), 20.0);
    EXPECT_EQ(axis.mGetCurrentDivider(), 1);
}

// SetDefaultValues restores the dividers, the warning levels and the transmission. It keeps R0x,
// the work-piece values, the current index and the view mode.
TEST(AxisModel, SetDefaultValuesLeavesWorkPiecesReferenceAndIndexes) {
    TDROAxis axis;
    TAxisParams& p = axis.Params();
    p.mSetDivider(9, 7);
    p.PositionMonitor->WarnLevel[0].Deviation = 1;
    p.Transmission->Numerator = 5;
    p.R0x = 42;
    p.W0xList[2]->SetIntValue(9);
    axis.SetWCurrent(2);
    p.ViewMode = vmDIVIDER;
    axis.SetDefaultValues();
    EXPECT_EQ(p.mGetDivider(9), 100);
    EXPECT_EQ(p.PositionMonitor->WarnLevel[0].Deviation, 500u);
    EXPECT_EQ(p.Transmission->Numerator, 1u);
    EXPECT_EQ(p.R0x, 42);
    EXPECT_EQ(p.W0xList[2]->IntValue(), 9);
    EXPECT_EQ(p.CurrentW0Index, 2);
    EXPECT_EQ(p.ViewMode, vmDIVIDER);
}

TEST(AxisModel, DividerIndexBounds) {
    TAxisParams p;
    // Index 10 is one past the last slot and -1 is one before the first; both throw the same
    // message.
    EXPECT_EQ(ErrorOf([&] { p.mGetDivider(10); }), "Index for divider out of bounds");
    EXPECT_EQ(ErrorOf([&] { p.mSetDivider(-1, 5); }), "Index for divider out of bounds");
    EXPECT_EQ(p.mGetDivider(9), 100) << "slot 9 is the custom divider";
    // 65535 is the largest value a uint16 divider holds, and it is stored unchanged.
    p.mSetDivider(9, 65535);
    EXPECT_EQ(p.mGetDivider(9), 65535);
}

TEST(AxisModel, SetWCurrentSelectsAndAnnouncesOnlyValidPieces) {
    TDROAxis axis;
    int events = 0;
    TDROAxis* sender = nullptr;
    // The callback is handed the axis that changed, so one handler can serve several axes.
    axis.SetOnW0xCurrentChanged([&](TDROAxis& s) {
        ++events;
        sender = &s;
    });
    axis.SetWCurrent(3);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(sender, &axis);
    EXPECT_EQ(axis.Params().CurrentW0x, axis.Params().W0xList[3].get());
    EXPECT_EQ(axis.mGetCurrentW0Index(), 3);

    // 4 is a valid reference (R0) but never a current work piece
    EXPECT_EQ(ErrorOf([&] { axis.SetWCurrent(cWP_R0ID); }), "Work piece index out of bounds");
    // The failed call neither announces a change nor alters the selection.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(axis.mGetCurrentW0Index(), 3);

    // the index writer alone does not move the current piece
    axis.mSetCurrentW0Index(0);
    // Only SetWCurrent moves CurrentW0x, so the index and the pointer can disagree after
    // mSetCurrentW0Index.
    EXPECT_EQ(axis.Params().CurrentW0x, axis.Params().W0xList[3].get());
}

// Worked cases for W1 (own value 30): M0 gives 30 alone; R0 gives 1000 + 30; W2 gives 200 + 30,
// because W2's own reference to R0 is not followed; W1 itself gives 30 + 30 = 60.
TEST(AxisModel, ResolvedWorkPieceOffsetGoesOneLevelDeep) {
    TAxisParams p;
    p.R0x = 1000;
    p.W0xList[2]->SetIntValue(200);
    p.W0xList[2]->SetReferenceID(cWP_R0ID); // not followed from W1
    p.W0xList[1]->SetIntValue(30);
    p.SetWCurrent(1);
    struct Case {
        std::uint8_t reference;
        std::int64_t resolved;
    };
    for (const Case c : {Case{cWP_M0ID, 30}, Case{cWP_R0ID, 1030}, Case{2, 230}, Case{1, 60}}) {
        p.W0xList[1]->SetReferenceID(c.reference);
        EXPECT_EQ(p.GetW0IntValue(), c.resolved) << "reference " << int(c.reference);
    }
    // a reference id beyond R0 and M0 (only a damaged file has one) must not index past W3
    p.W0xList[1]->SetReferenceID(6);
    // Reference 6 lies beyond R0 and M0 and must throw rather than read past the list.
    EXPECT_EQ(ErrorOf([&] { p.GetW0IntValue(); }), "Work piece index out of bounds");
}

TEST(AxisModel, WorkPieceConversions) {
    TWorkPiece piece("W", 0.125, 0);
    // 0.125 × 20 is 2.5 → 2, then 0.375 × 20 is 7.5 → 8, and −2.5 → −2. This fits rounding halves
    // to the even neighbour.
    piece.CalcIncrementValue(20.0); // 2.5 increments
    EXPECT_EQ(piece.IntValue(), 2);
    piece.FSetValue(0.375); // 7.5 increments
    EXPECT_EQ(piece.IntValue(), 2) << "storing a value does not convert it";
    piece.CalcIncrementValue(20.0);
    EXPECT_EQ(piece.IntValue(), 8);
    piece.FSetValue(-0.125);
    piece.CalcIncrementValue(20.0);
    EXPECT_EQ(piece.IntValue(), -2);

    piece.SetIntValue(100);
    // 100 increments at resolution 20 give 5.0.
    piece.CalcRealValue(20.0);
    EXPECT_DOUBLE_EQ(piece.Value(), 5.0);
    // Resolutions this close to zero count as zero in either sign. A failed conversion leaves
    // Value at 5.0.
    EXPECT_EQ(ErrorOf([&] { piece.CalcRealValue(1e-12); }), "Resolution = 0");
    EXPECT_EQ(ErrorOf([&] { piece.CalcRealValue(-1e-12); }), "Resolution = 0");
    EXPECT_DOUBLE_EQ(piece.Value(), 5.0);

    // an offset beyond 64 bits of increments fails instead of converting undefined
    piece.FSetValue(1e300);
    // 1e300 × 20 is far beyond int64. The conversion throws ERangeError and leaves the previous
    // 100.
    EXPECT_THROW(piece.CalcIncrementValue(20.0), ERangeError);
    EXPECT_EQ(piece.IntValue(), 100);
}

TEST(AxisModel, CountsSinceTheCurrentWorkPiece) {
    TDROAxis axis;
    // With the default transmission, 14400 increments read as 2.0. Setting W0 to 3600 gives 1.5,
    // measured from the current piece.
    axis.mSetCurrentEncoderPosition(14400);
    EXPECT_DOUBLE_EQ(axis.mGetCounts(), 2.0);
    axis.Params().CurrentW0x->SetIntValue(3600);
    EXPECT_DOUBLE_EQ(axis.mGetCounts(), 1.5);
    axis.mGetTransmission().Denominator = 0;
    // A zero denominator makes mGetCounts return 0.0, while mGetResolution throws EZeroDivide for
    // the same state.
    EXPECT_DOUBLE_EQ(axis.mGetCounts(), 0.0) << "no error on a zero denominator";
    EXPECT_THROW(axis.mGetResolution(), EZeroDivide);
    axis.mGetTransmission().Denominator = 1;
    // A zero encoder resolution also yields 0.0 counts instead of an error.
    axis.mSetEncoderResolution(0);
    EXPECT_DOUBLE_EQ(axis.mGetCounts(), 0.0);
}

} // namespace
