/*
 * Checks how EvaluateAxisPosition turns a raw encoder count into an angle, the nearest divider
 * step, the signed deviation from that step and a position class stored in the axis flags. The
 * Axis helper sets the current divider and the encoder position, then evaluates. A parameter table
 * covers wrap-around and class choice. Single tests cover class boundaries, shift, work-piece
 * offset, zero divisors, the 32-bit wrap of the gear product, 64-bit extremes, a NaN shift and the
 * LCD texts.
 */
#include "uDROAxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Defaults: 7200 increments per revolution, no shift, W0 at 0; the controller reports K.
struct Axis : TDROAxis {
    // Only the divider is set here; with the default 24, PhiDiv is 360 / 24 = 15 degrees per step.
    explicit Axis(std::uint16_t divider = 24) { DROInfo().CurrentDivider = divider; }
    // The position is written into the axis before evaluating, because EvaluateAxisPosition reads
    // it from the axis; CurrentPos and the flags stay on the axis for later checks.
    TPositionEvaluation At(std::int64_t position) {
        mSetCurrentEncoderPosition(position);
        return EvaluateAxisPosition(*this);
    }
};

// angle is the expected PhiCurrent in degrees, posIndex the nearest step, deviation the angle
// minus that step's angle (signed), dividerPosition the angle counted in steps.
struct AngleCase {
    std::int64_t position;
    std::uint16_t divider;
    double angle;
    std::int32_t posIndex;
    double deviation;
    std::uint8_t positionClass;
    double dividerPosition;
};

class EvaluationTable : public testing::TestWithParam<AngleCase> {};

TEST_P(EvaluationTable, AngleIndexDeviationAndClass) {
    const AngleCase c = GetParam();
    Axis axis(c.divider);
    const TPositionEvaluation r = axis.At(c.position);
    EXPECT_DOUBLE_EQ(r.IncrPerSpindleRot, 7200.0);
    EXPECT_NEAR(r.PhiCurrent, c.angle, 1e-9);
    // CurrentPos equals PhiCurrent here only because no shift is enabled.
    EXPECT_NEAR(axis.DROInfo().mGetCurrentPos(), c.angle, 1e-9);
    EXPECT_DOUBLE_EQ(r.PhiDiv, 360.0 / c.divider);
    EXPECT_EQ(r.PosIndex, c.posIndex);
    EXPECT_NEAR(r.Deviation, c.deviation, 1e-9);
    // DeltaPhi is the magnitude of the deviation, the value the class is chosen from.
    EXPECT_NEAR(r.DeltaPhi, std::fabs(c.deviation), 1e-9);
    // Only the class bits are compared; other flag bits are checked in the boundary test.
    EXPECT_EQ(axis.mGetFlags() & flPOS_CLASS_MASK, c.positionClass);
    EXPECT_NEAR(r.DividerPosition, c.dividerPosition, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, EvaluationTable,
    testing::Values(
        // one revolution and 5 degrees: nearest step 0, well outside the fine window
        AngleCase{7300, 24, 5.0, 0, 5.0, flPOS_ROUGH, 1.0 / 3.0},
        // negative differences count back from 360; the nearest step is K itself
        AngleCase{-100, 24, 355.0, 24, -5.0, flPOS_ROUGH, 23.0 + 2.0 / 3.0},
        AngleCase{-7300, 24, 355.0, 24, -5.0, flPOS_ROUGH, 23.0 + 2.0 / 3.0},
        // an exact multiple of the revolution reads 0, not 360
        AngleCase{14400, 24, 0.0, 0, 0.0, flPOS_OK, 0.0},
        AngleCase{7236, 24, 1.8, 0, 1.8, flPOS_ROUGH, 0.12},
        AngleCase{7212, 24, 0.6, 0, 0.6, flPOS_FINE, 0.04},
        AngleCase{7209, 24, 0.45, 0, 0.45, flPOS_OK, 0.03},
        AngleCase{-1, 24, 359.95, 24, -0.05, flPOS_OK, 23.996666666666666},
        // just below 360 with K = 4: step 4, short of it by 0.1
        AngleCase{7198, 4, 359.9, 4, -0.1, flPOS_OK, 3.9988888888888890}));

// Deviations below 0.5 are OK, 0.5 through 1.5 inclusive are fine, anything above is rough.
TEST(Evaluation, ClassBoundariesKeepTheOtherFlagBits) {
    // A negative shift moves the angle of position 0 to exactly the deviation under test.
    struct Boundary {
        double deltaPhi;
        std::uint8_t positionClass;
    };
    for (const Boundary b : {Boundary{0.4999, flPOS_OK}, Boundary{0.5, flPOS_FINE},
                             Boundary{1.5, flPOS_FINE}, Boundary{1.5001, flPOS_ROUGH}}) {
        Axis axis;
        // The flags start out rough, so an OK or fine result proves the old class bits are cleared
        // while the other three bits stay set.
        axis.mSetFlags(flREFERENCING_RUNNING | flBUZZER_ENABLED | flAXIS_R0_CHANGED | flPOS_ROUGH);
        axis.Params().mSetShift(-b.deltaPhi);
        axis.Params().SetShiftEnabled(true);
        const TPositionEvaluation r = axis.At(0);
        EXPECT_DOUBLE_EQ(r.DeltaPhi, b.deltaPhi);
        EXPECT_EQ(axis.mGetFlags(),
                  flREFERENCING_RUNNING | flBUZZER_ENABLED | flAXIS_R0_CHANGED | b.positionClass)
            << "deviation " << b.deltaPhi;
    }
}

// The shift is subtracted: 10 - 20 = -10, brought back into range with a single +360, giving 350.
TEST(Evaluation, ShiftWrapsOnceAndAppliesOnlyWhenEnabled) {
    Axis axis;
    axis.Params().mSetShift(20.0);
    EXPECT_NEAR(axis.At(200).PhiCurrent, 10.0, 1e-9) << "stored shift ignored while disabled";
    axis.Params().SetShiftEnabled(true);
    const TPositionEvaluation r = axis.At(200);
    EXPECT_NEAR(r.PhiCurrent, 350.0, 1e-9);
    EXPECT_NEAR(axis.DROInfo().mGetCurrentPos(), 10.0, 1e-9) << "CurrentPos is unshifted";
}

// 7300 - 7100 = 200 increments = 10 degrees; R0x set to 3600 is expected to leave that unchanged.
TEST(Evaluation, WorkPieceOffsetIsSubtractedWithoutItsReference) {
    Axis axis;
    axis.Params().W0xList[1]->SetIntValue(7100);
    axis.Params().W0xList[1]->SetReferenceID(cWP_R0ID);
    axis.Params().R0x = 3600; // the reference does not move the displayed position
    axis.SetWCurrent(1);
    EXPECT_NEAR(axis.At(7300).PhiCurrent, 10.0, 1e-9);
}

// The flags are captured after a good evaluation so each failing call can be shown to leave them
// untouched.
TEST(Evaluation, ZeroDivisorsFailAndKeepWhatWasStoredBefore) {
    Axis axis;
    axis.At(7300);
    const std::uint8_t flags = axis.mGetFlags();

    // Denominator 0 and resolution 0 both throw before CurrentPos is written, so it still holds
    // the 5.0 from position 7300.
    axis.mGetTransmission().Denominator = 0;
    EXPECT_THROW(axis.At(200), EZeroDivide);
    EXPECT_DOUBLE_EQ(axis.DROInfo().mGetCurrentPos(), 5.0);
    EXPECT_EQ(axis.mGetFlags(), flags);

    axis.mGetTransmission().Denominator = 1;
    axis.mSetEncoderResolution(0); // no increments per revolution at all
    EXPECT_THROW(axis.At(200), EZeroDivide);
    EXPECT_DOUBLE_EQ(axis.DROInfo().mGetCurrentPos(), 5.0);

    // A divider of 0 fails after the angle step: CurrentPos is new, the class is not.
    axis.mSetEncoderResolution(7200);
    axis.DROInfo().CurrentDivider = 0;
    EXPECT_THROW(axis.At(7236), EZeroDivide);
    EXPECT_NEAR(axis.DROInfo().mGetCurrentPos(), 1.8, 1e-9);
    EXPECT_EQ(axis.mGetFlags(), flags);
}

// 7200 x 600000 = 4 320 000 000, which is 2^32 + 25 032 704, so the expected value is the product
// taken modulo 2^32.
TEST(Evaluation, ProductOfResolutionAndNumeratorWrapsAt32Bits) {
    Axis axis;
    axis.mGetTransmission().Numerator = 600000;
    EXPECT_DOUBLE_EQ(axis.mGetTransmission().IncrPerRot(), 25032704.0);
    EXPECT_DOUBLE_EQ(axis.At(0).IncrPerSpindleRot, 25032704.0);
    EXPECT_DOUBLE_EQ(axis.mGetResolution(), 25032704.0 / 360.0);
}

// Positions and gear ratios far outside a real machine's range must still give an angle within
// one revolution, never undefined behaviour (the sanitizer build checks the latter).
TEST(Evaluation, ExtremePositionsStayWithinOneRevolution) {
    // nearTop is a multiple of 7200, so +100 reads 5 degrees and -nearTop - 100 reads 355.
    const std::int64_t nearTop = (std::int64_t{1} << 62) / 7200 * 7200;
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::int64_t position, workPiece;
        std::uint32_t resolution, numerator, denominator;
        double angle;
    };
    const Case cases[] = {
        {nearTop + 100, 0, 7200, 1, 1, 5.0},
        {-nearTop - 100, 0, 7200, 1, 1, 355.0},
        // the difference itself overflows 64 bits: 2^64 - 1 = 3615 (mod 7200)
        {max, min, 7200, 1, 1, 180.75},
        {min, max, 7200, 1, 1, 179.25},
        // 2^40 x (2^32 - 1) / 7 revolutions: remainder 6/7
        {std::int64_t{1} << 40, 0, 7, 1, 4294967295u, 360.0 * 6.0 / 7.0},
        {std::int64_t{1} << 62, 0, 1, 4294967295u, 4294967295u, 0.0},
    };
    for (const Case& c : cases) {
        Axis axis;
        axis.mSetEncoderResolution(c.resolution);
        axis.mGetTransmission().Numerator = c.numerator;
        axis.mGetTransmission().Denominator = c.denominator;
        // The offset goes into CurrentW0x, so in the max/min rows it is position minus offset that
        // exceeds 64 bits.
        axis.Params().CurrentW0x->SetIntValue(c.workPiece);
        const TPositionEvaluation r = axis.At(c.position);
        EXPECT_NEAR(r.PhiCurrent, c.angle, 1e-6) << "position " << c.position;
        // Each case must land in the half-open range [0, 360).
        EXPECT_GE(r.PhiCurrent, 0.0);
        EXPECT_LT(r.PhiCurrent, 360.0);
    }
}

TEST(Evaluation, NonFiniteShiftFailsInsteadOfConvertingNaN) {
    Axis axis;
    // A NaN shift must raise ERangeError rather than reach an integer conversion.
    axis.Params().mSetShift(std::numeric_limits<double>::quiet_NaN());
    axis.Params().SetShiftEnabled(true);
    EXPECT_THROW(axis.At(100), ERangeError);
}

// Position -1 is 359.95 degrees and 23.99667 steps; the divider picture shows the latter rounded
// to 23.997.
TEST(Evaluation, ReadOutTextsOfOneIncrementBelowZero) {
    Axis axis;
    const TPositionEvaluation r = axis.At(-1);
    const TTransmission& t = axis.mGetTransmission();
    EXPECT_EQ(FormatNumberPicture(t.LCDValueFormat, r.PhiCurrent), "359.95");
    EXPECT_EQ(FormatNumberPicture(t.LCDDividerFormat, r.DividerPosition), "23.997");
}

} // namespace
