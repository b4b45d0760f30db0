/*
 * Builds and keeps one axis's parameter set. The constructor creates the work pieces, points
 * CurrentW0x at W0 and loads the defaults. SetWCurrent keeps CurrentW0Index and CurrentW0x in
 * step. GetW0IntValue reads the current piece through CurrentW0x, and the divider accessors check
 * their index before they touch the array.
 */
#include "AxisParams.h"

#include "AxisErrors.h"
#include "Rounding.h"

#include <string>

namespace {
const char* const kWorkPieceIndexError = "Work piece index out of bounds";

void CheckDividerIndex(std::int32_t index) {
    if (index < 0 || index >= DRO_MAX_DIVIDERS)
        throw EAxisError("Index for divider out of bounds");
}
} // namespace

TAxisParams::TAxisParams()
    : PositionMonitor(std::make_unique<TPositionMonitor>()),
      Transmission(std::make_unique<TTransmission>()) {
    // Each work piece gets its list index as its id, and its settings section is later named after
    // that id.
    for (int i = 0; i < cMAX_WORK_PIECE_CNT; ++i)
        W0xList[i] = std::make_unique<TWorkPiece>("Work piece " + std::to_string(i), 0.0,
                                                  static_cast<std::uint8_t>(i));
    // CurrentW0x must be valid before any call reads it, because GetW0IntValue and
    // TDROAxis::mGetCounts dereference it without a check.
    CurrentW0x = W0xList[0].get();
    SetDefaultValues();
}

void TAxisParams::SetDefaultValues() {
    FDividerAry = {1, 2, 3, 4, 5, 6, 8, 12, 24, 100};
    PositionMonitor->SetDefaultValues();
    Transmission->SetDefaultValues();
}

void TAxisParams::SetWCurrent(std::uint8_t Index) {
    // The index is checked before either field changes, so a failed call leaves the current work
    // piece as it was.
    if (Index >= cMAX_WORK_PIECE_CNT)
        throw EAxisError(kWorkPieceIndexError);
    CurrentW0Index = Index;
    CurrentW0x = W0xList[Index].get();
}

std::int64_t TAxisParams::GetW0IntValue() const {
    const TWorkPiece& piece = *CurrentW0x;
    const std::uint8_t reference = piece.ReferenceID();
    if (reference == cWP_M0ID)
        return piece.IntValue();
    if (reference == cWP_R0ID)
        return WrappingAdd64(piece.IntValue(), R0x);
    // A reference id loaded from a damaged file can be anything up to 255; it must not
    // reach past the list.
    if (reference >= cMAX_WORK_PIECE_CNT)
        throw EAxisError(kWorkPieceIndexError);
    // Only one level is followed. For example, a piece that refers to W1 with value 50, where W1
    // holds 1000, gives 1000 plus 50, and W1's own reference is ignored.
    return WrappingAdd64(W0xList[reference]->IntValue(), piece.IntValue());
}

std::uint16_t TAxisParams::mGetDivider(std::int32_t Index) const {
    CheckDividerIndex(Index);
    return FDividerAry[static_cast<std::size_t>(Index)];
}

void TAxisParams::mSetDivider(std::int32_t Index, std::uint16_t Value) {
    CheckDividerIndex(Index);
    FDividerAry[static_cast<std::size_t>(Index)] = Value;
}
