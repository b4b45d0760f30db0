#pragma once
// The live record of one axis, overwritten from the controller on every poll.

#include <cstdint>

class TDROInfo {
public:
    // Angle of the last evaluation before the shift, 0 <= angle < 360.
    double mGetCurrentPos() const { return FCurrentPos; }
    void mSetCurrentPos(double value) { FCurrentPos = value; }

    std::int64_t CurrentEncoderPosition = 0; // increments
    std::uint16_t CurrentDivider = 1;        // divider in force on the controller
    std::uint8_t Flags = 0;                  // the axis flags byte

private:
    double FCurrentPos = 0.0;
};
