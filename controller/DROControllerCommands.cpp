/*
 * Implements the controller's command set. Most commands check the axis index, build a payload
 * that starts with the axis byte, and go through Command. Command calls SendReceive with
 * stdBTIO_TIMEOUT and turns the outcome into DRO_SUCCESS, DRO_ERR_SEND_FAIL or
 * DRO_ERR_NOT_ACCEPTED. Read commands decode the reply from ReplyData's offset into the axis's
 * TAxisParams. The custom divider, R0, W0 and parameter-update commands write the settings file
 * through SaveSettingsKeepingError, which keeps a refused write instead of raising it. Each
 * command allocates its own reply buffer before the exchange.
 */
#include "DROController.h"

#include "AxisConstants.h"
#include "ByteOrder.h"
#include "LinkConnection.h"
#include "Rounding.h"

#include <stdexcept>

namespace {

// Reply buffer size handed to SendReceive by most commands; the status byte and the reply data are
// read at fixed offsets inside it.
constexpr std::size_t cIN_DATA_SIZE = 101;
constexpr std::size_t cIN_DATA_SIZE_LARGE = 200; // custom divider, R0 and W0 values

// Checked before mAxis is indexed or anything is sent. For example, axis 255 returns
// DRO_ERR_INVALID_AXIS and nothing reaches the link.
bool ValidAxis(std::uint8_t axis) {
    return axis < MAX_AXES;
}

// Every per-axis payload begins with this one byte, and the command's fields are appended after
// it.
TBytes AxisPayload(std::uint8_t axis) {
    return TBytes{axis};
}

// The reply's data start at ST_INDATA_DATA_IDX; the status byte at ST_INDATA_STATUS_IDX comes
// before them.
const std::uint8_t* ReplyData(const TBytes& inData) {
    return inData.data() + ST_INDATA_DATA_IDX;
}

} // namespace

// Judges in two stages. Any exchange failure, a CRC error included, becomes DRO_ERR_SEND_FAIL.
// Otherwise a status other than DRO_DTMOK becomes DRO_ERR_NOT_ACCEPTED. inData must already be
// large enough to hold the status index, so callers size it before calling. expectedLength is 0
// for commands whose reply carries no data.
int TDROController::Command(std::uint8_t cmd, const TBytes& payload, std::uint32_t expectedLength,
                            TBytes& inData) {
    std::uint32_t receiveLength = 0;
    const int exchange =
        SendReceive(cmd, static_cast<std::uint16_t>(payload.size()), payload.data(), expectedLength,
                    receiveLength, inData, stdBTIO_TIMEOUT);
    if (exchange != DRO_SUCCESS)
        return DRO_ERR_SEND_FAIL;
    // The status byte is read from the buffer as the exchange left it.
    if (inData[ST_INDATA_STATUS_IDX] != DRO_DTMOK)
        return DRO_ERR_NOT_ACCEPTED;
    return DRO_SUCCESS;
}

int TDROController::SetZero(std::uint8_t axis) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_ZERO, AxisPayload(axis), 0, in);
}

int TDROController::SetTransmission(std::uint8_t axis, std::uint32_t Numerator,
                                    std::uint32_t Denominator, std::uint32_t EncoderResolution) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes payload = AxisPayload(axis);
    // Numerator, denominator and resolution follow the axis byte in the layout that
    // EncodeTransmissionRec produces.
    const TBytes rec = EncodeTransmissionRec({Numerator, Denominator, EncoderResolution});
    payload.insert(payload.end(), rec.begin(), rec.end());
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_TRANSMISSION, payload, 0, in);
}

int TDROController::GetDeviceInfo(TDeviceInfo& DC) {
    TBytes in(cIN_DATA_SIZE);
    std::uint32_t receiveLength = 0;
    // The request carries no payload and expects cDEVICE_CONTEXT_INFO_SIZE data bytes.
    if (SendReceive(DRO_GET_DEVICE_INFO, 0, nullptr, cDEVICE_CONTEXT_INFO_SIZE, receiveLength, in,
                    stdBTIO_TIMEOUT) != DRO_SUCCESS) {
        // Here an exchange failure is reported as DRO_ERR_NOT_ACCEPTED, not as the
        // DRO_ERR_SEND_FAIL that Command would return.
        AddDebug("Error on  transfer");
        return DRO_ERR_NOT_ACCEPTED;
    }
    // The status code is not examined: the data are what the controller says it is.
    DC = DecodeDeviceContextInfo(ReplyData(in));
    AddDebug("--------------------------------");
    AddDebug("DRO controller information:");
    AddDebug("Firmware name: " + DC.FirmwareName);
    // For example, major 1, minor 2 and patch 3 are logged as "V1.2.3".
    AddDebug("Firmware version: V" + std::to_string(DC.FirmwareMajorVersion) + "." +
             std::to_string(DC.FirmwareMinorVersion) + "." +
             std::to_string(DC.FirmwarePatchVersion));
    AddDebug("Hardware version: V" + std::to_string(DC.HardwareMajorVersion) + "." +
             std::to_string(DC.HardwareMinorVersion));
    AddDebug("Compilation date: " + DC.CompilationDate);
    AddDebug("---------------------------------------------");
    AddDebug("Axis count : " + std::to_string(DC.AxisCount));
    return DRO_SUCCESS;
}

// The controller moves to its next slot itself; the local divider index is not changed here.
int TDROController::SetNextDivider(std::uint8_t axis) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_NEXT_DIVIDER, AxisPayload(axis), 0, in);
}

int TDROController::SetPrevDivider(std::uint8_t axis) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_PREV_DIVIDER, AxisPayload(axis), 0, in);
}

int TDROController::SetDividerIndex(std::uint8_t axis, std::uint8_t Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    // The payload is the axis byte, then the slot index.
    return Command(DRO_SET_DIVIDER_INDEX, TBytes{axis, Value}, 0, in);
}

int TDROController::SetCustomDivider(std::uint8_t axis, std::uint16_t Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    // The value goes into the custom slot before sending, so it stays there even if the exchange
    // fails. The settings file is written only on success.
    TAxisParams& params = mAxis[axis]->Params();
    params.mSetDivider(cCUSTOM_DIVIDER_IDX, Value);
    TBytes payload = AxisPayload(axis);
    // The payload is the axis byte followed by two value bytes in PutU16's byte order, three bytes
    // in all.
    PutU16(payload, Value);
    TBytes in(cIN_DATA_SIZE_LARGE);
    const int result = Command(DRO_SET_CUSTOM_DIVIDER, payload, 0, in);
    if (result == DRO_SUCCESS) {
        params.mSetDivider(cCUSTOM_DIVIDER_IDX, Value);
        SaveSettingsKeepingError();
    }
    return result;
}

int TDROController::SetBuzzerState(std::uint8_t axis, std::uint8_t Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TDROAxis& a = *mAxis[axis];
    // The local buzzer flag changes before sending, whatever the controller answers. Any nonzero
    // Value sets the flag, and Value itself is sent unchanged. For example, Value 5 sets
    // flBUZZER_ENABLED, and 5 goes out.
    a.mSetFlags(Value ? static_cast<std::uint8_t>(a.mGetFlags() | flBUZZER_ENABLED)
                      : static_cast<std::uint8_t>(a.mGetFlags() & ~flBUZZER_ENABLED));
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_BUZZER_STATE, TBytes{axis, Value}, 0, in);
}

int TDROController::GetDROParams(std::uint8_t axis) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    // Every failure, a reply for another axis included, counts as not accepted.
    if (Command(DRO_GET_PARAMS, AxisPayload(axis), 1 + cPARAMS_REC_SIZE, in) != DRO_SUCCESS ||
        ReplyData(in)[0] != axis)
        return DRO_ERR_NOT_ACCEPTED;
    // The record starts after the echoed axis byte and replaces the axis's stored parameters.
    SetAxisParamRec(DecodeParamsRec(ReplyData(in) + 1), mAxis[axis]->Params());
    return DRO_SUCCESS;
}

int TDROController::SetParams(std::uint8_t axis, const TAxisParams& Params) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes payload = AxisPayload(axis);
    const TBytes rec = EncodeParamsRec(AxisParamsToRec(Params));
    payload.insert(payload.end(), rec.begin(), rec.end());
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_PARAMS, payload, 0, in);
}

int TDROController::SetEncoderResolution(std::uint8_t axis, std::uint32_t Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes payload = AxisPayload(axis);
    PutU32(payload, Value);
    TBytes in(cIN_DATA_SIZE);
    // The controller returns no read-back of the resolution; nothing is stored here.
    return Command(DRO_SET_ENCODER_RESOLUTION, payload, 0, in);
}

int TDROController::SetPositionMonitorParams(std::uint8_t, std::uint32_t, std::uint32_t,
                                             std::uint32_t, std::uint16_t, std::uint16_t,
                                             std::uint16_t) {
    throw std::logic_error("not implemented yet");
}

int TDROController::SetAxisFlags(std::uint8_t axis, std::uint8_t BitMask, std::uint8_t Enable) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    // The wire order is axis, Enable, BitMask; Enable comes before the mask, unlike the parameter
    // order.
    return Command(DRO_SET_AXIS_FLAG, TBytes{axis, Enable, BitMask}, 0, in);
}

int TDROController::SetR0xValue(std::uint8_t axis, double Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    // Rounded once, so the stored value and the value sent are the same integer.
    const std::int64_t r0 = RoundToInt64(Value, "Reference point");
    mAxis[axis]->Params().R0x = r0;
    SaveSettingsKeepingError(); // kept even when the controller refuses the value
    TBytes payload = AxisPayload(axis);
    PutI64(payload, r0);
    TBytes in(cIN_DATA_SIZE_LARGE);
    return Command(DRO_SET_R0X_VALUE, payload, 0, in);
}

int TDROController::GetUID(std::uint8_t& Status, TUID& UID) {
    TBytes in(cIN_DATA_SIZE);
    // No payload; the 13 data bytes are twelve id bytes followed by one status byte.
    const int result = Command(DRO_GET_UID, {}, 13, in);
    if (result == DRO_SUCCESS) {
        UID = DecodeUID(ReplyData(in));
        Status = ReplyData(in)[12]; // the byte after the twelve of the id
    }
    return result;
}

int TDROController::SetR0x(std::uint8_t axis) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_R0X, AxisPayload(axis), 0, in);
}

int TDROController::SetW0xValue(std::uint8_t axis, bool /*SetAbsoluteToM0*/, std::int64_t Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes payload = AxisPayload(axis);
    PutI64(payload, Value);
    TBytes in(cIN_DATA_SIZE_LARGE);
    // The local W0 and the settings file change only after the controller accepts the value.
    const int result = Command(DRO_SET_W0X_VALUE, payload, 0, in);
    if (result == DRO_SUCCESS) {
        mAxis[axis]->Params().CurrentW0x->SetIntValue(Value);
        SaveSettingsKeepingError();
    }
    return result;
}

int TDROController::GetR0x(std::uint8_t axis, std::int64_t& Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    // Nine data bytes: the echoed axis byte, then the signed 64-bit value read from offset 1.
    const int result = Command(DRO_GET_R0X_VALUE, AxisPayload(axis), 9, in);
    if (result == DRO_SUCCESS) {
        Value = ReadI64(ReplyData(in) + 1);
        // Updates the stored reference point without writing the settings file.
        mAxis[axis]->Params().R0x = Value;
    }
    return result;
}

int TDROController::GetW0x(std::uint8_t axis, std::int64_t& Value) {
    if (!ValidAxis(axis))
        return DRO_ERR_INVALID_AXIS;
    TBytes in(cIN_DATA_SIZE);
    const int result = Command(DRO_GET_W0X_VALUE, AxisPayload(axis), 9, in);
    if (result == DRO_SUCCESS) {
        Value = ReadI64(ReplyData(in) + 1);
        mAxis[axis]->Params().CurrentW0x->SetIntValue(Value);
    }
    return result;
}

int TDROController::SetHC05Config() {
    TBytes in(cIN_DATA_SIZE);
    return Command(DRO_SET_HC05_CONFIG, {}, 0, in);
}

int TDROController::JumpBootloader() {
    // The controller leaves the link for its boot loader: that is no loss to repair.
    mConnection->EndWish();
    TBytes in(cIN_DATA_SIZE);
    std::uint32_t receiveLength = 0;
    // Returns the exchange result as it stands; the reply's status byte is not examined.
    return SendReceive(DRO_JUMP_BOOTLOADER, 0, nullptr, 0, receiveLength, in, stdBTIO_TIMEOUT);
}

// Sends every axis's parameters in turn; result keeps only the last axis's outcome. For example, a
// refusal on axis 0 followed by success on the last axis returns DRO_SUCCESS.
int TDROController::UpdateParams() {
    int result = DRO_SUCCESS;
    for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis)
        result = SetParams(axis, mAxis[axis]->Params());
    // The file is written once after all axes, whatever the controller answered.
    SaveSettingsKeepingError();
    // No fixed transmission goes to axis 1 afterwards: it would overwrite the controller's
    // gear of axis 1 with values nobody entered.
    return result;
}

int TDROController::BootCommand(std::uint8_t Command, std::uint16_t DataLength,
                                std::uint16_t UnlockSequence, std::uint32_t Address,
                                const std::uint8_t* Data, std::uint16_t SendDataLen,
                                std::uint32_t /*ExpectedLen*/) {
    TBootCommand boot;
    boot.Command = Command;
    boot.DataLength = DataLength;
    boot.UnlockSequence = UnlockSequence;
    boot.Address = Address;
    // Copies at most the smaller of SendDataLen and boot.Data.size() bytes; the rest of Data is
    // dropped.
    for (std::size_t i = 0; i < SendDataLen && i < boot.Data.size(); ++i)
        boot.Data[i] = Data[i];
    const TBytes header = EncodeBootCommandHeader(boot); // only the header is sent
    TBytes in(512);
    std::uint32_t receiveLength = 0;
    // Raw bytes with a 2000 ms time-out, expecting a cBL_GET_VERSION_RESPONSE_SIZE reply; a reply
    // is only logged.
    if (SendBuf(header.data(), static_cast<std::uint16_t>(header.size()),
                cBL_GET_VERSION_RESPONSE_SIZE, receiveLength, in, 2000) == DRO_SUCCESS)
        AddDebug("Data received");
    return DRO_ERR_NOT_ACCEPTED;
}
