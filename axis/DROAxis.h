#pragma once
// One encoder axis of the controller: its live record, its parameter set, and the
// conversions of increments into spindle revolutions and degrees.

#include "AxisConstants.h"
#include "AxisParams.h"
#include "DROInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TIniFile;

class TDROAxis;
using TW0xCurrentChanged = std::function<void(TDROAxis& Sender)>;

class TDROAxis {
public:
    TDROAxis();
    TDROAxis(const TDROAxis&) = delete;
    TDROAxis& operator=(const TDROAxis&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    TAxisMode Mode() const { return mMode; }
    void SetMode(TAxisMode mode) { mMode = mode; }

    // The single listener of the current-work-piece switch; an empty function unbinds it.
    void SetOnW0xCurrentChanged(TW0xCurrentChanged handler) {
        mOnW0xCurrentChanged = std::move(handler);
    }

    TDROInfo& DROInfo() { return *FDROInfo; }
    const TDROInfo& DROInfo() const { return *FDROInfo; }
    TAxisParams& Params() { return *FParams; }
    const TAxisParams& Params() const { return *FParams; }

    std::int16_t Velocity() const { return FVelocity; }
    void SetVelocity(std::int16_t velocity) { FVelocity = velocity; }

    void SetDefaultValues() { FParams->SetDefaultValues(); }

    // Selects the current work piece, then tells the listener.
    void SetWCurrent(std::uint8_t Index);

    // Forwarding properties to the live record and the parameter set.
    std::int64_t mGetCurrentEncoderPosition() const { return FDROInfo->CurrentEncoderPosition; }
    void mSetCurrentEncoderPosition(std::int64_t value) {
        FDROInfo->CurrentEncoderPosition = value;
    }
    std::uint8_t mGetFlags() const { return FDROInfo->Flags; }
    void mSetFlags(std::uint8_t flags) { FDROInfo->Flags = flags; }
    std::uint16_t mGetCurrentDivider() const { return FDROInfo->CurrentDivider; }
    std::uint8_t mGetCurrentDividerIndex() const { return FParams->CurrentDividerIndex; }
    void mSetCurrentDividerIndex(std::uint8_t index) { FParams->CurrentDividerIndex = index; }
    // Sets the index only; CurrentW0x stays until SetWCurrent.
    std::uint8_t mGetCurrentW0Index() const { return FParams->CurrentW0Index; }
    void mSetCurrentW0Index(std::uint8_t index) { FParams->CurrentW0Index = index; }
    std::uint32_t mGetEncoderResolution() const { return FParams->Transmission->EncoderResolution; }
    void mSetEncoderResolution(std::uint32_t value) {
        FParams->Transmission->EncoderResolution = value;
    }
    TTransmission& mGetTransmission() { return *FParams->Transmission; }
    const TTransmission& mGetTransmission() const { return *FParams->Transmission; }
    void mSetTransmission(const TTransmission& value) { *FParams->Transmission = value; }

    // The parameter set's sections, then "CurrentW0Index", "Buzzer" and "R0x" of the axis's
    // DRO section. Loading raises like TAxisParams::LoadSettings, after the last key.
    int SaveSettings(TIniFile& ini) const;
    int LoadSettings(const TIniFile& ini);

    // Increments per degree; EZeroDivide on a zero Denominator.
    double mGetResolution() const;
    // Spindle revolutions since the current work-piece zero; 0 when they cannot be computed.
    double mGetCounts() const;

private:
    std::string mName = "DRO_AXIS";
    TAxisMode mMode = TAxisMode::cyclic;
    TW0xCurrentChanged mOnW0xCurrentChanged;
    std::unique_ptr<TDROInfo> FDROInfo;
    std::int16_t FVelocity = 0;
    std::unique_ptr<TAxisParams> FParams;
};
