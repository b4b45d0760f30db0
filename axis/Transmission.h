#pragma once
// Gear transmission, encoder resolution, unit texts and number pictures of one axis.

#include <cstdint>
#include <string>

// The largest values the transmission page takes.
inline constexpr std::uint32_t cMaxEncoderResolution = 1000000;
inline constexpr std::uint32_t cMaxGearTeeth = 100000;

class TTransmission {
public:
    TTransmission() { SetDefaultValues(); }
    void SetDefaultValues();

    // EncoderResolution x Numerator kept to its low 32 bits, as the controller computes it.
    std::uint32_t WrappedProduct() const { return EncoderResolution * Numerator; }

    // Encoder increments per spindle revolution; EZeroDivide when Denominator is 0.
    double IncrPerRot() const;
    // Revolutions a minute of the controller's speed figure (increments in 50 ms): × 1200 ÷
    // IncrPerRot. EZeroDivide when a revolution has no increments, a zero denominator or a
    // resolution × numerator that wraps to 0 alike (never an infinite or undefined figure).
    double RevolutionsPerMinute(std::int16_t velocity) const;

    std::uint32_t Numerator = 1;            // encoder revolutions per spindle revolution =
    std::uint32_t Denominator = 1;          //   Numerator / Denominator
    std::uint32_t EncoderResolution = 7200; // increments per encoder revolution
    std::string UnitText;
    std::string UnitTextShort;
    std::string LCDValueFormat;   // number picture of the angle
    std::string LCDDividerFormat; // number picture of the divider position
};
