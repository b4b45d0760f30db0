/*
 * Links an axis's live record to its parameter set. It converts encoder increments into degrees
 * and revolutions through the transmission, and it announces a change of current work piece to one
 * listener.
 */
#include "DROAxis.h"

#include "Rounding.h"

TDROAxis::TDROAxis()
    : FDROInfo(std::make_unique<TDROInfo>()), FParams(std::make_unique<TAxisParams>()) {}

void TDROAxis::SetWCurrent(std::uint8_t Index) {
    FParams->SetWCurrent(Index); // raises before anything changes or is announced
    if (mOnW0xCurrentChanged)
        mOnW0xCurrentChanged(*this);
}

double TDROAxis::mGetResolution() const {
    return FParams->Transmission->IncrPerRot() / 360.0;
}

double TDROAxis::mGetCounts() const {
    const TTransmission& transmission = *FParams->Transmission;
    if (transmission.Denominator == 0)
        return 0.0;
    const double incrPerRot = transmission.IncrPerRot();
    // The negated test also rejects a NaN ratio, so that case returns 0 as well.
    if (!(incrPerRot > 0.000001))
        return 0.0;
    // The increments are counted from the current work piece's own value, not from the value
    // GetW0IntValue resolves.
    return DifferenceAsDouble(FDROInfo->CurrentEncoderPosition, FParams->CurrentW0x->IntValue()) /
           incrPerRot;
}
