#pragma once
// What the pages may ask of the controller: intents, each one page action, with read-only views
// of the axes. The implementation (TLinkIntents, over the controller link) holds the order of
// the requests each action sends and two rules for all of them: every entry is checked before
// any axis changes, and a settings file that could not be written on the way is reported once,
// after the action's last request (raised as EFileWriteError to the page's handler boundary).
// Refusals raise errors with the operator's message; the pages show nothing of the commands'
// results otherwise (the next poll shows the controller's state).

#include "ControllerTypes.h"
#include "DROAxis.h"
#include "WireRecords.h"
#include "ZeroUndo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class TDeviceListControl;

// The custom divider is 16 bits in the model, on the wire and in the file.
inline constexpr std::int64_t cMaxCustomDivider = 65535;

// One transmission for all three axes, as the transmission page takes it.
struct TTransmissionEntry {
    std::int64_t EncoderResolution = 0, Numerator = 0, Denominator = 0;
    std::string UnitText, UnitTextShort, LCDValueFormat, LCDDividerFormat;
};

// The work-piece editor's fields.
struct TWorkPieceEntry {
    std::string Name;
    std::optional<std::uint8_t> ReferenceID; // none chosen: the stored one stays
    double Value = 0;                        // in axis units, from the work piece's zero
};

class TControllerIntents {
public:
    virtual ~TControllerIntents() = default;

    // --- views ------------------------------------------------------------------------------
    virtual const TDROAxis& Axis(int index) const = 0;
    virtual bool Connected() const = 0;

    // --- axis rows (the model only; nothing is sent) -----------------------------------------
    // The relative zero: the axis's current angle becomes its shift, switched on.
    virtual void SetRelativeZero(std::uint8_t axis) = 0;
    virtual void EnableShift(std::uint8_t axis, bool on) = 0;
    virtual void ToggleViewMode(std::uint8_t axis) = 0;
    // Undo of a zero: shift, its switch, view mode and work piece as they were; the controller
    // is given the piece's offset again when the piece changes back or `resendWorkPiece`.
    virtual void RestoreZeroState(std::uint8_t axis, const TAxisZeroState& state,
                                  bool resendWorkPiece) = 0;

    // --- dividers ---------------------------------------------------------------------------
    // The slot for the controller, sent only when it is not the one in force.
    virtual void ChooseDivider(std::uint8_t axis, int slot) = 0;
    // Refused outside 1..65535 ("Custom divider must be between 1 and 65535"); the custom
    // divider, then the slot again when slot 9 is in force.
    virtual void SetCustomDivider(std::uint8_t axis, std::int64_t value) = 0;

    // --- transmission and monitor: all three axes ------------------------------------------
    // Refused when a gear value is below 1 or resolution × numerator exceeds 32 bits; else
    // each axis in turn takes the values and the parameters of all axes are sent.
    virtual void SetTransmission(const TTransmissionEntry& entry) = 0;
    // Thousandths of a degree and of a hertz, for warn levels 0 (finest), 1, 2.
    virtual void SetMonitorLevels(const std::array<std::uint32_t, 3>& deviations,
                                  const std::array<std::int32_t, 3>& frequencies) = 0;
    // Dividers, monitor settings and transmission of every axis back to the defaults.
    virtual void RestoreDefaults() = 0;

    // --- reference point and set zero ------------------------------------------------------
    enum class TArming { Armed, ValueRefused, ArmingRefused };
    // R0 := r0 (stored and saved even when refused), then "set R0 now" once it was accepted.
    virtual bool SetR0Now(std::uint8_t axis, std::int64_t r0) = 0;
    // R0 := r0, then the run armed for the controller's input trigger once it was accepted.
    virtual TArming ArmReferenceRun(std::uint8_t axis, std::int64_t r0) = 0;
    virtual void CancelReferenceRun(std::uint8_t axis) = 0;
    // Set zero of axis 0; true when the controller confirmed it.
    virtual bool SetZero() = 0;

    // --- work pieces --------------------------------------------------------------------------
    // Piece k becomes the axis's current one ("Work piece index out of bounds" outside 0..3)
    // and the controller is given its offset.
    virtual void ChooseWorkPiece(std::uint8_t axis, int k) = 0;
    // The piece's name, relation and value, its increments computed first; then the file.
    virtual void SaveWorkPiece(std::uint8_t axis, int k, const TWorkPieceEntry& entry) = 0;

    // --- connection -------------------------------------------------------------------------
    virtual void ListDevices(TDeviceListControl& list) = 0;
    // The operator's choice of controller (by name, and its address among several).
    virtual void ChooseDevice(const std::string& name, const std::string& address) = 0;
    virtual int Connect(const std::string& name, const std::string& address) = 0;
    virtual void Disconnect() = 0;
    virtual void SetAutoReconnect(bool on) = 0;

    // --- the controller as a device --------------------------------------------------------
    virtual int ReadDeviceInfo(TDeviceInfo& info) = 0;
    // The unique id; all words 0 when the request fails.
    virtual TUID ReadUID() = 0;
    // The controller's parameters of the axis, copied into the model.
    virtual bool ReadAxisParams(std::uint8_t axis) = 0;
    // The jump into the boot loader, then the link closed.
    virtual void EnterBootLoader() = 0;
};
