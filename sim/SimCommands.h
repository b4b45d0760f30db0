#pragma once
// Command and status codes as the controller board knows them.

#include <cstdint>

namespace sim {

enum Command : std::uint8_t {
    kGetControllerInfo = 1,
    kSetZero = 2,
    kSetTransmission = 3,
    kSetWarnLevels = 4,
    kGetDeviceInfo = 5,
    kSetNextDivider = 6,
    kSetPrevDivider = 7,
    kSetDividerIndex = 8,
    kSetCustomDivider = 9,
    kSetBuzzerState = 10,
    kGetParams = 11,
    kSetParams = 12,
    kSetEncoderResolution = 13,
    kSetPositionMonitorParams = 14,
    kGetEncoderValue = 15,
    kSetAxisFlag = 16,
    kSetR0xValue = 17,
    kGetUid = 18,
    kSetR0x = 20,
    kSetW0xValue = 21,
    kGetR0xValue = 22,
    kGetW0xValue = 23,
    kSetHc05Config = 24,
    kJumpBootloader = 99,
};

enum Status : std::uint8_t {
    kOk = 0,
    kUnknownCommand = 1,
    kBadLength = 2,
    kBadAxis = 3,
    kBadFrame = 4, // the end byte was not 0xEF
    kBadValue = 5,
    kUnsupported = 6,
    kNotAccepted = 7, // refused for reasons of its own (the fault "not accepted")
};

// Axis flag bits the board reports.
inline constexpr std::uint8_t kFlagBuzzer = 0x08;
inline constexpr std::uint8_t kFlagW0Changed = 0x20;
inline constexpr std::uint8_t kFlagReferencing = 0x40;
inline constexpr std::uint8_t kFlagR0Changed = 0x80;

inline constexpr int kAxes = 3;
inline constexpr int kDividerSlots = 10;

} // namespace sim
