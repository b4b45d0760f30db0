#pragma once
// The controller board's state and its answer to every command: encoder positions driven by
// motion scripts, divider slots, parameter records, buzzer and reference flags, R0 and the
// work-piece value per axis, device information and unique id. Not thread-safe; the link
// serialises access. Times are seconds on the caller's clock.

#include "SimBytes.h"
#include "SimCommands.h"
#include "SimFrames.h"
#include "SimMotion.h"

#include <array>
#include <cstdint>
#include <string>

namespace sim {

struct WarnLevel {
    std::int32_t frequency = 0;
    std::uint32_t deviation = 0;
};

// The 64-byte parameter record of one axis, as the board keeps it.
struct ParamRecord {
    std::uint32_t toneLeft = 3500;
    std::uint32_t toneRight = 4000;
    std::array<WarnLevel, 3> levels{{{7000, 500}, {1500, 1500}, {300, 3000}}};
    std::uint32_t numerator = 1;
    std::uint32_t denominator = 1;
    std::uint32_t resolution = 7200;
    std::array<std::uint16_t, 10> dividers{1, 2, 3, 4, 5, 6, 8, 12, 24, 100};
};

struct BoardAxis {
    ParamRecord params;
    std::uint8_t slot = 8; // selected divider slot; the divider in force is dividers[slot]
    std::uint8_t flags = 0;
    std::int64_t r0 = 0;
    std::int64_t w0 = 0;
    MotionScript motion;
    double motionStart = 0.0;
    std::int64_t base = 0;      // position = base + displacement of the motion
    double referenceDue = -1.0; // when the demo's input trigger fires; < 0: never
};

struct DeviceIdentity {
    std::uint8_t hardwareMajor = 1, hardwareMinor = 0;
    std::uint8_t firmwareMajor = 0, firmwareMinor = 3, firmwarePatch = 4;
    std::uint8_t axisCount = 3;
    Bytes compilationDate = ToBytes("Dec 13 2026 09:15:00"); // at most 22 bytes
    Bytes firmwareName = ToBytes("MIRVO_FW");                // at most 11 bytes
    static Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }
};

struct Reply {
    std::uint8_t status = 0;
    Bytes data;
    bool closeLinkAfter = false; // the jump into the boot loader ends the link
};

class Board {
public:
    Reply Handle(const Request& request, double now);

    std::int64_t Position(int axis, double now) const;
    void SetPosition(int axis, std::int64_t position, double now);
    void SetMotion(int axis, const MotionScript& motion, double now);
    std::uint16_t CurrentDivider(int axis) const;

    // The reference input of an axis: completes an armed run (flag 0x40): the position takes
    // R0, 0x40 clears, 0x80 sets. Without an armed run nothing happens.
    void TriggerReferenceInput(int axis, double now);
    // The demo fires the input by itself this long after a run was armed; < 0 switches it off.
    void SetAutoReferenceDelay(double seconds) { autoReferenceDelay_ = seconds; }

    BoardAxis& Axis(int axis) { return axes_.at(static_cast<std::size_t>(axis)); }
    const BoardAxis& Axis(int axis) const { return axes_.at(static_cast<std::size_t>(axis)); }
    DeviceIdentity& Identity() { return identity_; }
    std::array<std::uint32_t, 3>& Uid() { return uid_; }
    std::uint8_t& ControllerFlags() { return controllerFlags_; }

private:
    void FireDueReferences(double now);
    Reply Execute(const Request& request, double now);
    Bytes ControllerInfo(double now) const;
    Bytes DeviceInfo() const;

    std::array<BoardAxis, kAxes> axes_{};
    DeviceIdentity identity_;
    std::array<std::uint32_t, 3> uid_{0x4D49524Fu, 0x0DD1D0E5u, 0x20261213u};
    std::uint8_t controllerFlags_ = 0x01;
    double autoReferenceDelay_ = -1.0;
};

// Encodes and decodes the 64-byte parameter record.
Bytes EncodeParams(const ParamRecord& record);
ParamRecord DecodeParams(const std::uint8_t* bytes);

} // namespace sim
