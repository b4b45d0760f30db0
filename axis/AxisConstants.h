#pragma once
// Unit constants, the axis flags byte and the small value types shared by the whole panel.

#include <cstdint>

inline constexpr int DRO_MAX_DIVIDERS = 10;   // divider slots per axis; slot 9 is the custom one
inline constexpr int cCUSTOM_DIVIDER_IDX = 9; // the slot stored under its own settings key
inline constexpr int cMAX_WORK_PIECE_CNT = 4; // work pieces W0..W3
inline constexpr std::uint8_t cWP_R0ID = 4;   // reference id: the axis reference point R0x
inline constexpr std::uint8_t cWP_M0ID = 5;   // reference id: machine zero (encoder position 0)
inline constexpr int MAX_WARN_LEVELS = 3;
inline constexpr int stdBTIO_TIMEOUT = 400; // reply time-out of one controller request, ms
inline constexpr int DRO_AXIS_OK = 0;

// Axis flags byte. Bits 0..1 hold the position class, the rest are single bits.
inline constexpr std::uint8_t flPOS_UNDEF = 0;
inline constexpr std::uint8_t flPOS_FINE = 1;
inline constexpr std::uint8_t flPOS_ROUGH = 2;
inline constexpr std::uint8_t flPOS_OK = 3;
inline constexpr std::uint8_t flPOS_CLASS_MASK = 0x03;
inline constexpr std::uint8_t flBUZZER_ENABLED = 0x08;
inline constexpr std::uint8_t flAXIS_W0_CHANGED = 0x20;
inline constexpr std::uint8_t flREFERENCING_RUNNING = 0x40;
inline constexpr std::uint8_t flAXIS_R0_CHANGED = 0x80;

enum class TAxisMode : std::uint8_t { cyclic = 0, Linear = 1, Rotation = 2 };

enum TAxisViewMode : std::uint8_t {
    vmDEGREE = 0, // the value is shown as an angle
    vmDIVIDER = 1 // the value is shown as a position on the current divider
};

// One warn level of the position monitor; the same layout travels in the parameter record.
struct TPositionWarnLevelRec {
    std::int32_t Frequency = 0;  // controller buzzer frequency, thousandths of a hertz
    std::uint32_t Deviation = 0; // half-width of the window, thousandths of a degree
};
