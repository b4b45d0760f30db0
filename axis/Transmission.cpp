/*
 * Sets an axis's default transmission and derives increments per revolution and spindle speed from
 * it.
 */
#include "Transmission.h"

#include "AxisErrors.h"

void TTransmission::SetDefaultValues() {
    Numerator = 1;
    Denominator = 1;
    EncoderResolution = 7200;
    UnitText = "degree";
    UnitTextShort = "\xC2\xB0"; // "°" in UTF-8
    LCDValueFormat = "##0.00";
    LCDDividerFormat = "##0.000";
}

double TTransmission::RevolutionsPerMinute(std::int16_t velocity) const {
    const double increments = IncrPerRot();
    if (increments == 0.0)
        throw EZeroDivide();
    // A velocity of 6 with 7200 increments gives 6 × 1200 / 7200 = 1 revolution a minute.
    return velocity * 1200.0 / increments;
}

double TTransmission::IncrPerRot() const {
    if (Denominator == 0)
        throw EZeroDivide();
    return static_cast<double>(WrappedProduct()) / static_cast<double>(Denominator);
}
