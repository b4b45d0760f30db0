/*
 * Keeps a work piece's offset in units and in increments, converting between them with a given
 * resolution.
 */
#include "WorkPiece.h"

#include "AxisErrors.h"
#include "Rounding.h"

#include <cmath>

TWorkPiece::TWorkPiece(std::string AName, double AValue, std::uint8_t AID)
    : FName(std::move(AName)), FValue(AValue), FID(AID) {}

void TWorkPiece::CalcIncrementValue(double Resolution) {
    FIntValue = RoundToInt64(FValue * Resolution, "Work piece offset");
}

void TWorkPiece::CalcRealValue(double Resolution) {
    // The negated test also rejects a NaN resolution.
    if (!(std::fabs(Resolution) >= 1e-11))
        throw EAxisError("Resolution = 0");
    FValue = static_cast<double>(FIntValue) / Resolution;
}
