#pragma once
// Gathering bytes and reply frames from the link, and the flag that keeps exchanges from
// overlapping.

#include "ControllerTypes.h"

#include <cstdint>
#include <functional>
#include <optional>

class TBluetoothSocket;

// True while SendReceive has a request on the link and has not finished with its reply.
// Everything runs on the user-interface thread; the poll skips a tick while it is set.
extern bool ConnectionPending;

// The millisecond tick count, unsigned 32-bit (it wraps; differences stay right).
std::uint32_t TickCountMs();

// The transport's clock: the tick and the pause after a pass that brought nothing. The fuzzer
// replaces both with a simulated clock, so an exchange that waits out its time-out costs no
// real time; everything else uses the steady clock and a real sleep.
struct TTransportClock {
    std::uint32_t (*Tick)();
    void (*Sleep)(int milliseconds);
};
void SetTransportClock(const TTransportClock& clock);
void UseRealTransportClock();

// A request frame: start byte, command, DataLen, the data bytes, end byte.
TBytes RequestFrame(std::uint8_t Command, const std::uint8_t* Data, std::uint8_t DataLen);
// The reply frame's (start byte first) CRC-8 over command, status, DataLen and data is right.
bool ReplyCrcValid(const TBytes& Frame);

// Receives into Buffer until Missing(Buffer) returns 0 (true) or TimeoutMs has passed (false).
// Missing tells how many bytes are still wanted (0: done) and may trim the buffer. Each
// receive waits up to 50 ms (less near the deadline) and returns as soon as bytes come, so data
// that arrives in pieces is complete as soon as its last byte is there; only a wait that brought
// nothing is followed by a 10 ms sleep. The deadline is tested before each pass. An error of
// the socket passes to the caller.
bool GatherBytes(TBluetoothSocket& Socket, std::int32_t TimeoutMs, TBytes& Buffer,
                 const std::function<std::size_t(TBytes&)>& Missing);

// Gathers exactly ExpectedLength bytes into Data, or gives up after TimeoutMs (then false, and
// Data holds ExpectedLength bytes: what arrived, then zeros). Bytes beyond ExpectedLength are
// dropped.
bool ReceiveBluetoothData(TBluetoothSocket* Socket, std::int32_t ExpectedLength,
                          std::int32_t TimeoutMs, TBytes& Data);

// Gathers the reply frame of this exchange: the first frame whose DataLen is DataLength.
// Bytes before a start byte are skipped, and so is any complete frame of another length with
// a valid CRC (a reply that came after its own exchange had timed out), so one late reply
// cannot shift the exchanges after it. Nothing after the frame is kept. The frame's own CRC is
// not judged here. Nothing within TimeoutMs: no frame.
std::optional<TBytes> GatherReplyFrame(TBluetoothSocket& Socket, std::uint8_t DataLength,
                                       std::int32_t TimeoutMs);

// The reply frame of DataLength among the bytes that have already arrived, without waiting:
// what the link holds is added to Pending, which keeps an incomplete frame for the next look
// and is emptied once the frame is taken. The same scan as GatherReplyFrame.
std::optional<TBytes> TakeArrivedReplyFrame(TBluetoothSocket& Socket, std::uint8_t DataLength,
                                            TBytes& Pending);

// Drops whatever is already waiting on the link before a request is sent.
void DiscardPendingBytes(TBluetoothSocket& Socket);
