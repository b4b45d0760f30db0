#include "Transport.h"

#include "Bluetooth.h"
#include "Crc8.h"

#include <algorithm>
#include <chrono>
#include <thread>

bool ConnectionPending = false;

std::uint32_t TickCountMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool GatherBytes(TBluetoothSocket& Socket, std::int32_t TimeoutMs, TBytes& Buffer,
                 const std::function<std::size_t(TBytes&)>& Missing) {
    const std::uint32_t startTick = TickCountMs();
    while (Missing(Buffer) > 0) {
        const std::uint32_t elapsed = TickCountMs() - startTick;
        if (TimeoutMs < 0 || elapsed > static_cast<std::uint32_t>(TimeoutMs))
            return false;
        // Each pass waits for the first byte up to 50 ms, less near the deadline. (Waiting only
        // as many milliseconds as bytes are missing would end passes before a slow link's next
        // byte arrives, and the 10 ms sleep after such an empty pass would delay the reply.)
        const int wait = std::clamp(TimeoutMs - static_cast<std::int32_t>(elapsed), 1, 50);
        const TBytes chunk = Socket.ReceiveData(wait);
        if (chunk.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        else
            Buffer.insert(Buffer.end(), chunk.begin(), chunk.end());
    }
    return true;
}

bool ReceiveBluetoothData(TBluetoothSocket* Socket, std::int32_t ExpectedLength,
                          std::int32_t TimeoutMs, TBytes& Data) {
    Data.clear();
    if (!Socket || ExpectedLength <= 0)
        return false;
    const auto wanted = static_cast<std::size_t>(ExpectedLength);
    const bool complete =
        GatherBytes(*Socket, TimeoutMs, Data, [wanted](TBytes& buffer) -> std::size_t {
            if (buffer.size() < wanted)
                return wanted - buffer.size();
            buffer.resize(wanted);
            return 0;
        });
    Data.resize(wanted); // on a time-out: what arrived, then zeros
    return complete;
}

namespace {

// Scans the buffer for the reply frame of DataLength data bytes: trims what lies before it and
// returns 0 once it is complete at the front of the buffer, otherwise how many bytes it still
// needs at least.
std::size_t MissingForFrame(TBytes& buffer, std::uint8_t dataLength) {
    std::size_t i = 0;
    for (;;) {
        while (i < buffer.size() && buffer[i] != cFRAME_START)
            ++i;
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(i));
        i = 0;
        if (buffer.size() < 4)
            return dataLength + 5u - buffer.size();
        const std::size_t frameSize = buffer[3] + 5u;
        if (buffer.size() < frameSize)
            return frameSize - buffer.size();
        if (buffer[3] == dataLength) {
            buffer.resize(frameSize);
            return 0;
        }
        const bool strayReply =
            CalcCRC8(buffer.data() + 1, static_cast<std::int32_t>(frameSize - 2)) ==
            buffer[frameSize - 1];
        i = strayReply ? frameSize : 1; // a whole earlier reply, or a "$" that was only noise
    }
}

} // namespace

std::optional<TBytes> GatherReplyFrame(TBluetoothSocket& Socket, std::uint8_t DataLength,
                                       std::int32_t TimeoutMs) {
    TBytes buffer;
    if (!GatherBytes(Socket, TimeoutMs, buffer,
                     [DataLength](TBytes& b) { return MissingForFrame(b, DataLength); }))
        return std::nullopt;
    return buffer;
}

void DiscardPendingBytes(TBluetoothSocket& Socket) {
    while (!Socket.ReceiveData(0).empty()) {
    }
}
