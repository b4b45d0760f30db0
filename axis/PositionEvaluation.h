#pragma once
// The position evaluation run for every axis after every poll: encoder increments to the
// angle within one spindle revolution, the nearest divider position and the position class.

#include <cstdint>

class TDROAxis;

struct TPositionEvaluation {
    double IncrPerSpindleRot = 0.0;
    double PhiCurrent = 0.0;      // shifted angle, degrees
    double PhiDiv = 0.0;          // degrees between two divider positions
    std::int32_t PosIndex = 0;    // nearest divider position; equals the divider just below 360
    double DeltaPhi = 0.0;        // |Deviation|
    double Deviation = 0.0;       // PhiCurrent - PosIndex x PhiDiv; negative = short of it
    double DividerPosition = 0.0; // divider x PhiCurrent / 360
};

// Writes the unshifted angle into the axis's CurrentPos and the position class into bits 0..1
// of its Flags. EZeroDivide when the gear denominator, the increments per revolution or the
// controller's current divider is 0; whatever was stored before the failing step stays.
TPositionEvaluation EvaluateAxisPosition(TDROAxis& axis);
