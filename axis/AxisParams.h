#pragma once
// The parameter set of one axis: monitor, transmission, work pieces, reference point,
// dividers, view mode and shift.

#include "AxisConstants.h"
#include "PositionMonitor.h"
#include "Transmission.h"
#include "WorkPiece.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TIniFile;

using TDividerAry = std::array<std::uint16_t, DRO_MAX_DIVIDERS>;

class TAxisParams {
public:
    TAxisParams();
    TAxisParams(const TAxisParams&) = delete; // CurrentW0x points into this object
    TAxisParams& operator=(const TAxisParams&) = delete;

    // Dividers, monitor and transmission back to their defaults; work pieces, R0x, the
    // indexes, the shift and the view mode stay as they are.
    void SetDefaultValues();

    // Makes W0xList[Index] the current work piece; "Work piece index out of bounds" above 3.
    void SetWCurrent(std::uint8_t Index);

    // The current work piece's offset resolved one level through its reference.
    std::int64_t GetW0IntValue() const;

    // Divider slots 0..9; "Index for divider out of bounds" outside that range.
    std::uint16_t mGetDivider(std::int32_t Index) const;
    void mSetDivider(std::int32_t Index, std::uint16_t Value);

    // The shift applies only while enabled; it is stored whatever the switch says.
    double mGetShift() const { return FShiftEnabled ? FShift : 0.0; }
    void mSetShift(double Value) { FShift = Value; }
    // The shift as stored, whether switched on or not.
    double StoredShift() const { return FShift; }
    bool ShiftEnabled() const { return FShiftEnabled; }
    void SetShiftEnabled(bool enabled) { FShiftEnabled = enabled; }

    // The axis's sections of the controller settings file; both return 0. Loading goes on past
    // a stored current work-piece index above 3 (W0 becomes current) and then raises
    // "Work piece index out of bounds" once everything else is loaded.
    int SaveSettings(TIniFile& ini, const std::string& AxisName) const;
    int LoadSettings(const TIniFile& ini, const std::string& AxisName);

    std::unique_ptr<TPositionMonitor> PositionMonitor;
    std::unique_ptr<TTransmission> Transmission;
    std::array<std::unique_ptr<TWorkPiece>, cMAX_WORK_PIECE_CNT> W0xList;
    std::int64_t R0x = 0;
    TWorkPiece* CurrentW0x = nullptr; // one of W0xList, not owned
    TAxisViewMode ViewMode = vmDEGREE;
    std::uint8_t CurrentW0Index = 0;
    std::uint8_t CurrentDividerIndex = 0;

private:
    double FShift = 0.0;
    bool FShiftEnabled = false;
    TDividerAry FDividerAry{};
};
