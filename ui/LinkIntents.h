#pragma once
// The pages' intents carried out over the controller link (see ControllerIntents.h): the order
// of each action's requests and the rules that hold for all of them live here, once.

#include "ControllerIntents.h"

#include <functional>
#include <initializer_list>

class TDROController;

class TLinkIntents : public TControllerIntents {
public:
    explicit TLinkIntents(TDROController& link) : FLink(link) {}

    // Asked before the divider in force or the transmission of an axis changes (a division run
    // counts on them); false stops the action before anything changes.
    using TDivisionGuard = std::function<bool(int axis)>;
    void SetDivisionGuard(TDivisionGuard guard) { FDivisionGuard = std::move(guard); }

    const TDROAxis& Axis(int index) const override;
    bool Connected() const override;

    void SetRelativeZero(std::uint8_t axis) override;
    void EnableShift(std::uint8_t axis, bool on) override;
    void ToggleViewMode(std::uint8_t axis) override;
    void RestoreZeroState(std::uint8_t axis, const TAxisZeroState& state,
                          bool resendWorkPiece) override;

    void ChooseDivider(std::uint8_t axis, int slot) override;
    void SetCustomDivider(std::uint8_t axis, std::int64_t value) override;

    void SetTransmission(const TTransmissionEntry& entry) override;
    void SetMonitorLevels(const std::array<std::uint32_t, 3>& deviations,
                          const std::array<std::int32_t, 3>& frequencies) override;
    void RestoreDefaults() override;

    bool SetR0Now(std::uint8_t axis, std::int64_t r0) override;
    TArming ArmReferenceRun(std::uint8_t axis, std::int64_t r0) override;
    void CancelReferenceRun(std::uint8_t axis) override;
    bool SetZero() override;

    void ChooseWorkPiece(std::uint8_t axis, int k) override;
    void SaveWorkPiece(std::uint8_t axis, int k, const TWorkPieceEntry& entry) override;

    void ListDevices(TDeviceListControl& list) override;
    void ChooseDevice(const std::string& name, const std::string& address) override;
    int Connect(const std::string& name, const std::string& address) override;
    void Disconnect() override;
    void SetAutoReconnect(bool on) override;

    int ReadDeviceInfo(TDeviceInfo& info) override;
    TUID ReadUID() override;
    bool ReadAxisParams(std::uint8_t axis) override;
    void EnterBootLoader() override;

private:
    TDROAxis& Model(std::uint8_t axis) const;
    // R0 := r0 on the controller; false, with one debug line ending in `consequence`, when it
    // was not accepted.
    bool SendReferenceValue(std::uint8_t axis, std::int64_t r0, const char* consequence);
    // After the action's last request: the settings file it could not write, told once.
    void ReportKeptSaveError();

    // The guard for every axis in `axes` whose divider or transmission changes.
    bool MayChange(std::initializer_list<int> axes) const;

    TDROController& FLink;
    TDivisionGuard FDivisionGuard;
};
