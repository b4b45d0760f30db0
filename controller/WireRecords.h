#pragma once
// The records that travel in request payloads and reply data, with their byte layouts.
// Encoding and decoding go field by field, little-endian; nothing is copied as a struct.

#include "ControllerTypes.h"

#include <array>
#include <cstdint>
#include <string>

class TAxisParams;

struct TDROTransmissionParamsRec { // 12 bytes
    std::uint32_t Numerator = 0;
    std::uint32_t Denominator = 0;
    std::uint32_t EncoderResolution = 0;
};

struct TWireWarnLevel { // 8 bytes
    std::int32_t Frequency = 0;
    std::uint32_t Deviation = 0;
};

struct TDROPositonMonitorParamsRec { // 32 bytes
    std::uint32_t ToneFrequencyLeft = 0;
    std::uint32_t ToneFrequencyRight = 0;
    std::array<TWireWarnLevel, 3> WarnLevel{};
};

struct TDROParamsRec { // 64 bytes
    TDROPositonMonitorParamsRec PositionMonitor;
    TDROTransmissionParamsRec Transmission;
    std::array<std::uint16_t, 10> DividerAry{};
};
inline constexpr int cPARAMS_REC_SIZE = 64;

// The live record of one axis in the poll reply.
struct TDROInfoRec { // 14 bytes
    std::int64_t CurrentEncoderPosition = 0;
    std::uint16_t CurrentDivider = 0;
    std::uint8_t Flags = 0;
    std::uint8_t CurrentDividerIndex = 0;
    std::int16_t Velocity = 0;
};

struct TControllerInfoRec { // 43 bytes
    std::array<TDROInfoRec, 3> DROInfo{};
    std::uint8_t Flags = 0;
};
inline constexpr int cCONTROLLER_INFO_SIZE = 43;

// The data of DRO_GET_DEVICE_INFO, decoded (the wire form is 39 bytes).
struct TDeviceInfo {
    std::uint8_t HardwareMajorVersion = 0;
    std::uint8_t HardwareMinorVersion = 0;
    std::uint8_t FirmwareMajorVersion = 0;
    std::uint8_t FirmwareMinorVersion = 0;
    std::uint8_t FirmwarePatchVersion = 0;
    std::uint8_t AxisCount = 0;
    std::string CompilationDate; // UTF-8, from ISO 8859-1 bytes
    std::string FirmwareName;    // UTF-8, from ISO 8859-1 bytes
};
inline constexpr int cDEVICE_CONTEXT_INFO_SIZE = 39;

struct TUID {
    std::array<std::uint32_t, 3> ID{};
};

struct TDROWarnLevelParamsRec { // declared beside the commands; nothing sends it
    std::uint32_t WarnLevelPhiRough = 0;
    std::uint32_t WarnLevelPhiFine = 0;
};

// The boot loader's command record; only its 9-byte header is ever sent.
struct TBootCommand {
    std::uint8_t Command = 0;
    std::uint16_t DataLength = 0;
    std::uint16_t UnlockSequence = 0;
    std::uint32_t Address = 0;
    std::array<std::uint8_t, 512> Data{};
};
inline constexpr int cBOOT_COMMAND_HEADER_SIZE = 9;
inline constexpr int cBL_GET_VERSION_RESPONSE_SIZE = 37; // TBL_GET_VERSION_RESONSE

TBytes EncodeTransmissionRec(const TDROTransmissionParamsRec& rec);
TBytes EncodeParamsRec(const TDROParamsRec& rec);
TDROParamsRec DecodeParamsRec(const std::uint8_t* bytes);
TControllerInfoRec DecodeControllerInfoRec(const std::uint8_t* bytes);
TDeviceInfo DecodeDeviceContextInfo(const std::uint8_t* bytes);
TUID DecodeUID(const std::uint8_t* bytes);
TBytes EncodeBootCommandHeader(const TBootCommand& command);

// An axis's parameter set as its wire record, copied bit for bit, and back. The reverse
// (SetAxisParamRec) leaves work pieces, R0x, view mode, shift and the indexes alone.
TDROParamsRec AxisParamsToRec(const TAxisParams& params);
void SetAxisParamRec(const TDROParamsRec& ControllerRec, TAxisParams& AxisParams);
