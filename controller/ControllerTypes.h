#pragma once
// Result codes, command codes and reply indexes of the controller protocol.

#include <cstdint>
#include <vector>

using TBytes = std::vector<std::uint8_t>;

inline constexpr int MAX_AXES = 3;

// Result of every controller operation.
inline constexpr int DRO_SUCCESS = 0;
inline constexpr int DRO_ERR_SEND_FAIL = -1;
inline constexpr int DRO_ERR_NOT_ACCEPTED = -2;
inline constexpr int DRO_ERR_INVALID_AXIS = -5;
inline constexpr int DRO_ERR_CRC = -6;

// The ConnectionCode of the connected and disconnected events, who caused them: the operator's
// own connect or disconnect (and start-up), the link's own doing (a lost link, an automatic
// reconnection), or the controller's jump into its boot loader.
inline constexpr int DRO_LINK_BY_OPERATOR = 0;
inline constexpr int DRO_LINK_AUTOMATIC = 1;
inline constexpr int DRO_LINK_BOOT_LOADER = 2;

// The reply's status code that means "accepted".
inline constexpr std::uint8_t DRO_DTMOK = 0;
inline constexpr std::uint8_t stOK = 0;

// Where SendReceive puts the reply in the caller's buffer (the start byte is dropped).
inline constexpr int ST_INDATA_STATUS_IDX = 1;
inline constexpr int ST_INDATA_DATALEN_IDX = 2;
inline constexpr int ST_INDATA_DATA_IDX = 3;

inline constexpr std::uint8_t cFRAME_START = 0x24; // "$"
inline constexpr std::uint8_t cREQUEST_END = 0xEF;
inline constexpr std::uint8_t Polynomial = 0x07;

inline constexpr int cPOLL_TIMEOUT = 500; // ms; every other command waits stdBTIO_TIMEOUT

// Command codes (request byte 1).
inline constexpr std::uint8_t DRO_GET_CONTROLLER_INFO = 1;
inline constexpr std::uint8_t DRO_SET_ZERO = 2;
inline constexpr std::uint8_t DRO_SET_TRANSMISSION = 3;
inline constexpr std::uint8_t DRO_SET_WARN_LEVELS = 4;
inline constexpr std::uint8_t DRO_GET_DEVICE_INFO = 5;
inline constexpr std::uint8_t DRO_SET_NEXT_DIVIDER = 6;
inline constexpr std::uint8_t DRO_SET_PREV_DIVIDER = 7;
inline constexpr std::uint8_t DRO_SET_DIVIDER_INDEX = 8;
inline constexpr std::uint8_t DRO_SET_CUSTOM_DIVIDER = 9;
inline constexpr std::uint8_t DRO_SET_BUZZER_STATE = 10;
inline constexpr std::uint8_t DRO_GET_PARAMS = 11;
inline constexpr std::uint8_t DRO_SET_PARAMS = 12;
inline constexpr std::uint8_t DRO_SET_ENCODER_RESOLUTION = 13;
inline constexpr std::uint8_t DRO_SET_POSITION_MONITOR_PARAMS = 14;
inline constexpr std::uint8_t DRO_GET_ENCODER_VALUE = 15;
inline constexpr std::uint8_t DRO_SET_AXIS_FLAG = 16;
inline constexpr std::uint8_t DRO_SET_R0X_VALUE = 17;
inline constexpr std::uint8_t DRO_GET_UID = 18;
inline constexpr std::uint8_t DRO_SET_R0X = 20;
inline constexpr std::uint8_t DRO_SET_W0X_VALUE = 21;
inline constexpr std::uint8_t DRO_GET_R0X_VALUE = 22;
inline constexpr std::uint8_t DRO_GET_W0X_VALUE = 23;
inline constexpr std::uint8_t DRO_SET_HC05_CONFIG = 24;
inline constexpr std::uint8_t DRO_JUMP_BOOTLOADER = 99;
