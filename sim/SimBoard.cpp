/*
 * Validates each request to the simulated board and carries it out. Handle rejects malformed
 * requests and passes the rest to Execute, which reads or changes one axis and builds the reply
 * data. A position is a base plus the motion script's displacement, so setting a position moves
 * the base.
 */
#include "SimBoard.h"

#include "SimCommands.h"

#include <cmath>
#include <optional>

namespace sim {

namespace {

// Payload size each known command takes; std::nullopt for codes the board does not know.
std::optional<std::size_t> PayloadSize(std::uint8_t command) {
    // Sizes count the axis byte, because every command with a payload names its axis first:
    // kSetParams is 1 + 64 bytes of record, and kSetTransmission is 1 + 3×4 for numerator,
    // denominator and resolution.
    switch (command) {
    case kGetControllerInfo:
    case kGetDeviceInfo:
    case kGetUid:
    case kSetHc05Config:
    case kJumpBootloader:
        return 0;
    case kSetZero:
    case kSetNextDivider:
    case kSetPrevDivider:
    case kGetParams:
    case kGetEncoderValue:
    case kSetR0x:
    case kGetR0xValue:
    case kGetW0xValue:
        return 1;
    case kSetDividerIndex:
    case kSetBuzzerState:
        return 2;
    case kSetCustomDivider:
    case kSetAxisFlag:
        return 3;
    case kSetEncoderResolution:
        return 5;
    case kSetR0xValue:
    case kSetW0xValue:
        return 9;
    case kSetTransmission:
        return 13;
    case kSetParams:
        return 65;
    case kSetWarnLevels:
    case kSetPositionMonitorParams:
        return std::nullopt; // known codes without a defined payload; answered as unsupported
    default:
        return std::nullopt;
    }
}

// Only these commands carry the axis in payload[0], so only they are checked against kAxes in
// Handle.
bool TakesAxis(std::uint8_t command) {
    const auto size = PayloadSize(command);
    return size && *size > 0;
}

Reply StatusOnly(std::uint8_t status) {
    return Reply{status, {}, false};
}

Bytes AxisAndValue(int axis, std::int64_t value) {
    Bytes data{static_cast<std::uint8_t>(axis)};
    PutLE(data, static_cast<std::uint64_t>(value), 8);
    return data;
}

// Writes exactly `field` bytes: longer text is cut and shorter text is padded with zeros, so an
// 8-byte name in an 11-byte field gets three zeros.
void PutBounded(Bytes& out, const Bytes& text, std::size_t field) {
    for (std::size_t i = 0; i < field; ++i)
        out.push_back(i < text.size() ? text[i] : 0);
}

} // namespace

// Layout: two tones (8 bytes), three levels of frequency and deviation (24), numerator,
// denominator and resolution (12), then ten 16-bit dividers (20), making 64 bytes that
// DecodeParams reads back at the same offsets.
Bytes EncodeParams(const ParamRecord& r) {
    Bytes out;
    PutLE(out, r.toneLeft, 4);
    PutLE(out, r.toneRight, 4);
    for (const WarnLevel& level : r.levels) {
        PutLE(out, static_cast<std::uint32_t>(level.frequency), 4);
        PutLE(out, level.deviation, 4);
    }
    PutLE(out, r.numerator, 4);
    PutLE(out, r.denominator, 4);
    PutLE(out, r.resolution, 4);
    for (const std::uint16_t divider : r.dividers)
        PutLE(out, divider, 2);
    return out;
}

// Needs 64 readable bytes; Execute passes the bytes after the axis byte, and Handle has already
// checked that the payload is 65 bytes long.
ParamRecord DecodeParams(const std::uint8_t* in) {
    ParamRecord r;
    r.toneLeft = GetU32(in);
    r.toneRight = GetU32(in + 4);
    for (int i = 0; i < 3; ++i) {
        r.levels[i].frequency = GetI32(in + 8 + 8 * i);
        r.levels[i].deviation = GetU32(in + 12 + 8 * i);
    }
    r.numerator = GetU32(in + 32);
    r.denominator = GetU32(in + 36);
    r.resolution = GetU32(in + 40);
    for (int i = 0; i < kDividerSlots; ++i)
        r.dividers[i] = GetU16(in + 44 + 2 * i);
    return r;
}

std::int64_t Board::Position(int axis, double now) const {
    const BoardAxis& a = Axis(axis);
    // The displacement is rounded to whole counts, so a base of 90 with 10.4 counts of motion
    // reads 100.
    return a.base + std::llround(a.motion.Displacement(now - a.motionStart));
}

void Board::SetPosition(int axis, std::int64_t position, double now) {
    BoardAxis& a = Axis(axis);
    // Solves for the base so that Position(axis, now) returns exactly `position`; the motion keeps
    // running from there.
    a.base = position - std::llround(a.motion.Displacement(now - a.motionStart));
}

void Board::SetMotion(int axis, const MotionScript& motion, double now) {
    // The position is read under the old motion before the swap, so the axis continues from where
    // it was without a jump.
    const std::int64_t here = Position(axis, now);
    BoardAxis& a = Axis(axis);
    a.motion = motion;
    a.motionStart = now;
    a.base = here;
}

std::uint16_t Board::CurrentDivider(int axis) const {
    const BoardAxis& a = Axis(axis);
    return a.slot < kDividerSlots ? a.params.dividers[a.slot] : 0;
}

void Board::TriggerReferenceInput(int axis, double now) {
    BoardAxis& a = Axis(axis);
    if (!(a.flags & kFlagReferencing))
        return;
    SetPosition(axis, a.r0, now);
    // Completing the run clears the referencing bit, sets the R0-changed bit and cancels any
    // automatic trigger still due.
    a.flags = static_cast<std::uint8_t>((a.flags & ~kFlagReferencing) | kFlagR0Changed);
    a.referenceDue = -1.0;
}

void Board::FireDueReferences(double now) {
    // Due triggers fire only when a request arrives, and then at that request's time rather than
    // at the due time.
    for (int i = 0; i < kAxes; ++i)
        if (axes_[i].referenceDue >= 0.0 && now >= axes_[i].referenceDue)
            TriggerReferenceInput(i, now);
}

Reply Board::Handle(const Request& request, double now) {
    // Runs before validation, so even a rejected request lets a due reference run complete first.
    FireDueReferences(now);
    // The checks run in a fixed order, so a request with a bad end byte and an unknown code
    // reports the bad frame.
    if (!request.endByteOk)
        return StatusOnly(kBadFrame);
    if (request.command == kSetWarnLevels || request.command == kSetPositionMonitorParams)
        return StatusOnly(kUnsupported);
    const auto size = PayloadSize(request.command);
    if (!size)
        return StatusOnly(kUnknownCommand);
    if (request.payload.size() != *size)
        return StatusOnly(kBadLength);
    if (TakesAxis(request.command) && request.payload[0] >= kAxes)
        return StatusOnly(kBadAxis);
    return Execute(request, now);
}

Reply Board::Execute(const Request& request, double now) {
    const std::uint8_t* p = request.payload.data();
    // A command without a payload has no axis byte; axis 0 is used only so that `a` can be bound.
    const int axis = request.payload.empty() ? 0 : p[0];
    BoardAxis& a = axes_[static_cast<std::size_t>(axis)];
    switch (request.command) {
    case kGetControllerInfo:
        return Reply{kOk, ControllerInfo(now), false};
    case kSetZero:
        SetPosition(axis, 0, now);
        return StatusOnly(kOk);
    case kSetTransmission:
        a.params.numerator = GetU32(p + 1);
        a.params.denominator = GetU32(p + 5);
        a.params.resolution = GetU32(p + 9);
        return StatusOnly(kOk);
    case kGetDeviceInfo:
        return Reply{kOk, DeviceInfo(), false};
    case kSetNextDivider:
        // Slots wrap: next from 9 goes to 0 and previous from 0 goes to 9. A slot of 10 or more
        // goes to 0 forward and to 9 backward.
        a.slot = static_cast<std::uint8_t>(a.slot >= kDividerSlots - 1 ? 0 : a.slot + 1);
        return StatusOnly(kOk);
    case kSetPrevDivider:
        a.slot = static_cast<std::uint8_t>(
            a.slot == 0 || a.slot >= kDividerSlots ? kDividerSlots - 1 : a.slot - 1);
        return StatusOnly(kOk);
    case kSetDividerIndex:
        if (p[1] >= kDividerSlots)
            return StatusOnly(kBadValue);
        a.slot = p[1];
        return StatusOnly(kOk);
    case kSetCustomDivider:
        a.params.dividers[kDividerSlots - 1] = GetU16(p + 1);
        return StatusOnly(kOk);
    case kSetBuzzerState:
        a.flags = static_cast<std::uint8_t>(p[1] ? a.flags | kFlagBuzzer : a.flags & ~kFlagBuzzer);
        return StatusOnly(kOk);
    case kGetParams: {
        Bytes data{static_cast<std::uint8_t>(axis)};
        const Bytes record = EncodeParams(a.params);
        data.insert(data.end(), record.begin(), record.end());
        return Reply{kOk, data, false};
    }
    case kSetParams:
        a.params = DecodeParams(p + 1);
        return StatusOnly(kOk);
    case kSetEncoderResolution:
        a.params.resolution = GetU32(p + 1);
        return StatusOnly(kOk);
    case kGetEncoderValue:
        return Reply{kOk, AxisAndValue(axis, Position(axis, now)), false};
    case kSetAxisFlag: {
        const std::uint8_t mask = p[2];
        // A non-zero p[1] sets every bit of the mask p[2], and zero clears them.
        a.flags = static_cast<std::uint8_t>(p[1] ? a.flags | mask : a.flags & ~mask);
        // Arming a run schedules the automatic trigger when the delay is non-negative; disarming,
        // or a negative delay, cancels it. With a delay of 3.0 at now 10.0, the trigger fires on
        // the first request at or after 13.0.
        if (mask & kFlagReferencing)
            a.referenceDue = p[1] && autoReferenceDelay_ >= 0.0 ? now + autoReferenceDelay_ : -1.0;
        return StatusOnly(kOk);
    }
    case kSetR0xValue:
        a.r0 = GetI64(p + 1);
        return StatusOnly(kOk);
    case kGetUid: {
        Bytes data;
        for (const std::uint32_t word : uid_)
            PutLE(data, word, 4);
        data.push_back(kOk); // thirteenth byte: the board's status of the read
        return Reply{kOk, data, false};
    }
    case kSetR0x:
        // The reference point is taken here and now: the position becomes R0.
        SetPosition(axis, a.r0, now);
        a.flags |= kFlagR0Changed;
        return StatusOnly(kOk);
    case kSetW0xValue:
        a.w0 = GetI64(p + 1);
        a.flags |= kFlagW0Changed;
        return StatusOnly(kOk);
    case kGetR0xValue:
        return Reply{kOk, AxisAndValue(axis, a.r0), false};
    case kGetW0xValue:
        return Reply{kOk, AxisAndValue(axis, a.w0), false};
    case kSetHc05Config:
        return StatusOnly(kOk);
    case kJumpBootloader:
        return Reply{kOk, {}, true};
    default:
        return StatusOnly(kUnknownCommand);
    }
}

// Each axis takes 14 bytes (position 8, current divider 2, flags 1, slot 1, velocity 2), so three
// axes plus the controller flags byte make 43 bytes.
Bytes Board::ControllerInfo(double now) const {
    Bytes data;
    for (int i = 0; i < kAxes; ++i) {
        const BoardAxis& a = axes_[static_cast<std::size_t>(i)];
        PutLE(data, static_cast<std::uint64_t>(Position(i, now)), 8);
        PutLE(data, CurrentDivider(i), 2);
        data.push_back(a.flags);
        data.push_back(a.slot);
        PutLE(data, static_cast<std::uint16_t>(a.motion.Velocity(now - a.motionStart)), 2);
    }
    data.push_back(controllerFlags_);
    return data;
}

// Six version and count bytes, then 22 bytes of date and 11 of name, make 39 bytes in all.
Bytes Board::DeviceInfo() const {
    const DeviceIdentity& d = identity_;
    Bytes data{d.hardwareMajor, d.hardwareMinor, d.firmwareMajor,
               d.firmwareMinor, d.firmwarePatch, d.axisCount};
    PutBounded(data, d.compilationDate, 22);
    PutBounded(data, d.firmwareName, 11);
    return data;
}

} // namespace sim
