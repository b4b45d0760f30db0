/*
 * Carries out each page intent as a fixed series of requests over one TDROController link,
 * reaching an axis's model through Model, which throws out_of_range for an axis the link does not
 * have. Actions that would change a divider in force or a transmission first ask the optional
 * division guard through MayChange, and return unchanged when it refuses. Several actions end with
 * ReportKeptSaveError, which takes a settings write error the link kept and throws it as
 * EFileWriteError after the action's changes are already made. Where an entry is range-checked,
 * the check comes before the first change, so a refused entry changes nothing.
 */
#include "LinkIntents.h"

#include "AtomicFile.h"
#include "AxisErrors.h"
#include "DROController.h"

#include <stdexcept>

// Looks the axis up in the link and turns a null model into out_of_range, so a caller either gets
// a valid reference or throws before anything changes.
TDROAxis& TLinkIntents::Model(std::uint8_t axis) const {
    TDROAxis* model = FLink.axis(axis);
    if (!model)
        throw std::out_of_range("mAxisSelIdx out of bounds");
    return *model;
}

// The read-only view through the same lookup, with the same out_of_range for an unknown axis.
const TDROAxis& TLinkIntents::Axis(int index) const {
    return Model(static_cast<std::uint8_t>(index));
}

bool TLinkIntents::Connected() const {
    return FLink.isConnected();
}

// With no guard set every change is allowed; otherwise the axes are asked in order and the first
// refusal stops, so MayChange({0, 1, 2}) with axis 1 refused asks axes 0 and 1 only.
bool TLinkIntents::MayChange(std::initializer_list<int> axes) const {
    if (!FDivisionGuard)
        return true;
    for (const int axis : axes)
        if (!FDivisionGuard(axis))
            return false;
    return true;
}

// Takes the kept error from the link and throws it, or returns quietly when none is kept; it runs
// last so the action's requests have all gone out before the throw.
void TLinkIntents::ReportKeptSaveError() {
    if (const auto error = FLink.TakeSettingsSaveError())
        throw EFileWriteError(*error);
}

// --- axis rows --------------------------------------------------------------------------------

void TLinkIntents::SetRelativeZero(std::uint8_t axis) {
    // The shift takes the current position, so the shown value counts from here on, and then the
    // shift is switched on.
    TDROAxis& model = Model(axis);
    model.Params().mSetShift(model.DROInfo().mGetCurrentPos());
    model.Params().SetShiftEnabled(true);
}

void TLinkIntents::EnableShift(std::uint8_t axis, bool on) {
    Model(axis).Params().SetShiftEnabled(on);
}

void TLinkIntents::ToggleViewMode(std::uint8_t axis) {
    TAxisParams& params = Model(axis).Params();
    // Flips between degree and divider view; any mode other than vmDEGREE becomes vmDEGREE.
    params.ViewMode = params.ViewMode == vmDEGREE ? vmDIVIDER : vmDEGREE;
}

void TLinkIntents::RestoreZeroState(std::uint8_t axis, const TAxisZeroState& state,
                                    bool resendWorkPiece) {
    TDROAxis& model = Model(axis);
    // Checked after the axis lookup but before any field is set, so a work piece index above 3
    // leaves the axis as it was.
    if (state.WorkPiece > 3)
        throw EAxisError("Work piece index out of bounds");
    TAxisParams& params = model.Params();
    params.mSetShift(state.Shift);
    params.SetShiftEnabled(state.ShiftEnabled);
    params.ViewMode = state.ViewMode;
    // Shift and view mode are only set in the model; a request goes out only when the work piece
    // differs from the one in force or the caller asks for a resend.
    if (state.WorkPiece != params.CurrentW0Index || resendWorkPiece) {
        model.SetWCurrent(state.WorkPiece);
        FLink.SetW0xValue(axis, true, params.CurrentW0x->IntValue());
        ReportKeptSaveError();
    }
}

// --- dividers -----------------------------------------------------------------------------------

void TLinkIntents::ChooseDivider(std::uint8_t axis, int slot) {
    // Negative slots and the slot already in force are ignored without asking the guard; only a
    // real change of divider is guarded.
    if (slot >= 0 && slot != Model(axis).mGetCurrentDividerIndex() && MayChange({axis}))
        FLink.SetDividerIndex(axis, static_cast<std::uint8_t>(slot));
}

void TLinkIntents::SetCustomDivider(std::uint8_t axis, std::int64_t value) {
    // Checked before the narrowing to uint16_t and before any request.
    if (value < 1 || value > cMaxCustomDivider)
        throw std::out_of_range("Custom divider must be between 1 and 65535");
    const bool inForce = Model(axis).mGetCurrentDividerIndex() == cCUSTOM_DIVIDER_IDX;
    // The guard is asked only when the custom divider is the one in force and its value changes:
    // with custom in force at 360, an entry of 360 is sent without asking, and storing a custom
    // value while another divider is in force needs no guard.
    if (inForce && value != Model(axis).mGetCurrentDivider() && !MayChange({axis}))
        return;
    FLink.SetCustomDivider(axis, static_cast<std::uint16_t>(value));
    if (Model(axis).mGetCurrentDividerIndex() == cCUSTOM_DIVIDER_IDX)
        FLink.SetDividerIndex(axis, cCUSTOM_DIVIDER_IDX); // the new value applies at once
    ReportKeptSaveError();
}

// --- transmission and monitor ---------------------------------------------------------------

void TLinkIntents::SetTransmission(const TTransmissionEntry& e) {
    // The model would wrap these, down to 0 increments a revolution: refused before any axis
    // is touched.
    if (e.Numerator <= 0 || e.Denominator <= 0)
        throw std::invalid_argument("Gear numerator and denominator must be greater than 0");
    // Comparing EncoderResolution with cMax32 / Numerator keeps their product within 32 bits
    // without computing it: with Numerator 2 the largest resolution allowed is 2147483647 (product
    // 4294967294), and 2147483648 is refused.
    constexpr std::int64_t cMax32 = 4294967295LL;
    if (e.EncoderResolution < 0 || e.Denominator > cMax32 || e.Numerator > cMax32 ||
        e.EncoderResolution > cMax32 / e.Numerator)
        throw std::invalid_argument(
            "Encoder resolution \u00d7 gear numerator must not exceed 4294967295");
    // The positions of an axis move with its increments a revolution.
    for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
        // This first pass only asks: the guard is consulted only for axes whose resolution,
        // numerator or denominator differ, so new unit texts or formats alone never ask, and one
        // refusal returns before any axis changes.
        const TTransmission& t = Model(axis).mGetTransmission();
        if ((t.EncoderResolution != e.EncoderResolution || t.Numerator != e.Numerator ||
             t.Denominator != e.Denominator) &&
            !MayChange({axis}))
            return;
    }
    // Each axis in turn takes the values, and every round sends all three parameter sets.
    for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
        TTransmission& t = Model(axis).mGetTransmission();
        // The checks above keep all three values within uint32_t, so these casts do not wrap.
        t.EncoderResolution = static_cast<std::uint32_t>(e.EncoderResolution);
        t.Denominator = static_cast<std::uint32_t>(e.Denominator);
        t.Numerator = static_cast<std::uint32_t>(e.Numerator);
        t.UnitText = e.UnitText;
        t.UnitTextShort = e.UnitTextShort;
        t.LCDValueFormat = e.LCDValueFormat;
        t.LCDDividerFormat = e.LCDDividerFormat;
        FLink.UpdateParams();
    }
    ReportKeptSaveError();
}

void TLinkIntents::SetMonitorLevels(const std::array<std::uint32_t, 3>& deviations,
                                    const std::array<std::int32_t, 3>& frequencies) {
    for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
        TPositionMonitor& monitor = *Model(axis).Params().PositionMonitor;
        for (std::size_t level = 0; level < 3; ++level) {
            monitor.WarnLevel[level].Deviation = deviations[level];
            monitor.WarnLevel[level].Frequency = frequencies[level];
        }
    }
    // One UpdateParams after every axis has its levels, where SetTransmission sends in each round.
    FLink.UpdateParams();
    ReportKeptSaveError();
}

void TLinkIntents::RestoreDefaults() {
    if (!MayChange({0, 1, 2})) // the defaults replace every divider and transmission
        return;
    FLink.SetDefaultValues(); // nothing sent or written now: the next connection, the exit
}

// --- reference point and set zero ------------------------------------------------------------

bool TLinkIntents::SendReferenceValue(std::uint8_t axis, std::int64_t r0, const char* consequence) {
    // The value is stored and saved even when refused; the follow-up command must then not
    // make the controller take its old R0 while the operator believes the new one is set.
    if (FLink.SetR0xValue(axis, static_cast<double>(r0)) == DRO_SUCCESS)
        return true;
    // The debug line is a fixed sentence followed by the caller's consequence, for example ending
    // in "R0 was not set".
    FLink.AddDebug(std::string("The controller did not accept the reference value; ") +
                   consequence);
    return false;
}

bool TLinkIntents::SetR0Now(std::uint8_t axis, std::int64_t r0) {
    // Called only for its throw: an unknown axis stops here before the reference value is sent.
    Model(axis);
    const bool accepted = SendReferenceValue(axis, r0, "R0 was not set");
    // SetR0x follows only an accepted value; the kept save error is reported in both outcomes.
    if (accepted)
        FLink.SetR0x(axis);
    ReportKeptSaveError();
    return accepted;
}

TControllerIntents::TArming TLinkIntents::ArmReferenceRun(std::uint8_t axis, std::int64_t r0) {
    Model(axis);
    // Three outcomes: ValueRefused when R0 is not accepted (no arming is sent), ArmingRefused when
    // the flag is not taken, and Armed otherwise.
    TArming result = TArming::ValueRefused;
    if (SendReferenceValue(axis, r0, "the reference run was not armed")) {
        result = FLink.SetAxisFlags(axis, flREFERENCING_RUNNING, 1) == DRO_SUCCESS
                     ? TArming::Armed
                     : TArming::ArmingRefused;
        if (result == TArming::ArmingRefused)
            FLink.AddDebug("The controller did not take the arming; no reference run is armed");
    }
    ReportKeptSaveError();
    return result;
}

void TLinkIntents::CancelReferenceRun(std::uint8_t axis) {
    FLink.SetAxisFlags(axis, flREFERENCING_RUNNING, 0);
}

bool TLinkIntents::SetZero() {
    return FLink.SetZero(0) == DRO_SUCCESS; // always axis 0
}

// --- work pieces ---------------------------------------------------------------------------------

void TLinkIntents::ChooseWorkPiece(std::uint8_t axis, int k) {
    TDROAxis& model = Model(axis);
    if (k < 0 || k > 3)
        throw EAxisError("Work piece index out of bounds");
    // The model switches first, so CurrentW0x already points at piece k when its value is sent.
    model.SetWCurrent(static_cast<std::uint8_t>(k));
    FLink.SetW0xValue(axis, true, model.Params().CurrentW0x->IntValue());
    ReportKeptSaveError();
}

void TLinkIntents::SaveWorkPiece(std::uint8_t axis, int k, const TWorkPieceEntry& entry) {
    TDROAxis& model = Model(axis);
    if (k < 0 || k > 3)
        throw EAxisError("Work piece index out of bounds");
    // at throws for an index past the end of the list.
    TWorkPiece& piece = *model.Params().W0xList.at(static_cast<std::size_t>(k));
    // The value is worked out on a copy, so an entry CalcIncrementValue cannot take leaves the
    // stored piece's name, reference and value untouched.
    TWorkPiece computed = piece;
    computed.FSetValue(entry.Value);
    computed.CalcIncrementValue(model.mGetResolution()); // raises before anything is stored

    piece.SetName(entry.Name);
    if (entry.ReferenceID) // none chosen (a damaged stored relation): the stored one stays
        piece.SetReferenceID(*entry.ReferenceID);
    // The value and its increment count both come from the checked copy, so they always match.
    piece.FSetValue(computed.Value());
    piece.SetIntValue(computed.IntValue());
    // This action saves the settings through SaveSettings and does not go through
    // ReportKeptSaveError.
    FLink.SaveSettings();
}

// --- connection ------------------------------------------------------------------------------

void TLinkIntents::ListDevices(TDeviceListControl& list) {
    FLink.GetKnownDevices(list);
}

void TLinkIntents::ChooseDevice(const std::string& name, const std::string& address) {
    // Only stores the name and address; no connection is made here.
    FLink.SetBTDeviceName(name);
    FLink.SetBTDeviceAddress(address);
}

int TLinkIntents::Connect(const std::string& name, const std::string& address) {
    // the listed entry, also where several devices share its name
    FLink.SetBTDeviceAddress(address);
    // The device info Connect fills in is dropped; only the result code goes back.
    TDeviceInfo info;
    return FLink.Connect(name, true, info);
}

void TLinkIntents::Disconnect() {
    FLink.Disconnect(DRO_LINK_BY_OPERATOR);
}

void TLinkIntents::SetAutoReconnect(bool on) {
    FLink.SetAutoReconnect(on);
}

// --- the controller as a device --------------------------------------------------------------

int TLinkIntents::ReadDeviceInfo(TDeviceInfo& info) {
    return FLink.GetDeviceInfo(info);
}

TUID TLinkIntents::ReadUID() {
    std::uint8_t status = 0;
    TUID uid;
    FLink.GetUID(status, uid); // a refused request leaves the words 0
    return uid;
}

bool TLinkIntents::ReadAxisParams(std::uint8_t axis) {
    return FLink.GetDROParams(axis) == DRO_SUCCESS;
}

void TLinkIntents::EnterBootLoader() {
    FLink.JumpBootloader(); // result not looked at
    // The link is closed with the boot-loader reason whatever JumpBootloader returned.
    FLink.Disconnect(DRO_LINK_BOOT_LOADER);
}
