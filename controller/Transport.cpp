#include "Transport.h"

#include "Bluetooth.h"
#include "Crc8.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

bool ConnectionPending = false;

namespace {

std::uint32_t SteadyTickMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void RealSleep(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

TTransportClock gClock{SteadyTickMs, RealSleep};

} // namespace

std::uint32_t TickCountMs() {
    return gClock.Tick();
}

void SetTransportClock(const TTransportClock& clock) {
    gClock = clock;
}

void UseRealTransportClock() {
    gClock = {SteadyTickMs, RealSleep};
}

TBytes RequestFrame(std::uint8_t Command, const std::uint8_t* Data, std::uint8_t DataLen) {
    TBytes frame;
    frame.reserve(DataLen + 4u);
    frame.push_back(cFRAME_START);
    frame.push_back(Command);
    frame.push_back(DataLen);
    if (DataLen > 0)
        frame.insert(frame.end(), Data, Data + DataLen);
    frame.push_back(cREQUEST_END);
    return frame;
}

bool ReplyCrcValid(const TBytes& Frame) {
    const std::size_t crcAt = Frame[3] + 4u;
    return CalcCRC8(Frame.data() + 1, static_cast<std::int32_t>(crcAt - 1)) == Frame[crcAt];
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
            gClock.Sleep(10);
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

// Scans the buffer for the reply frame of DataLength data bytes, trying every start byte
// received: the first complete frame of that DataLength with a valid CRC is the reply. A
// start byte whose frame is still incomplete does not hide a valid frame after it (a stray "$"
// with a large DataLength would otherwise make the exchange wait for bytes that never come);
// whole earlier replies of another DataLength are passed over. A complete frame of the right
// DataLength with a bad CRC is taken when no later start byte is left to wait for (the caller
// reports the CRC error). Returns 0 once the reply alone is left in the buffer, otherwise how
// many bytes the nearest candidate still needs.
std::size_t MissingForFrame(TBytes& buffer, std::uint8_t dataLength) {
    const std::size_t frameSize = dataLength + 5u;
    std::size_t fewestMissing = 0; // 0: no candidate is waiting for bytes
    std::optional<std::size_t> badCrc;
    const auto waitFor = [&](std::size_t missing) {
        fewestMissing = fewestMissing == 0 ? missing : std::min(fewestMissing, missing);
    };
    const auto take = [&buffer](std::size_t at, std::size_t size) {
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
        buffer.resize(size);
        return std::size_t{0};
    };
    std::size_t i = 0;
    while (i < buffer.size()) {
        if (buffer[i] != cFRAME_START) {
            ++i;
            continue;
        }
        const std::size_t available = buffer.size() - i;
        if (available < 4) {
            waitFor(frameSize - available);
            break;
        }
        const std::size_t size = buffer[i + 3] + 5u;
        const bool complete = available >= size;
        const bool crcValid =
            complete && CalcCRC8(buffer.data() + i + 1, static_cast<std::int32_t>(size - 2)) ==
                            buffer[i + size - 1];
        if (buffer[i + 3] != dataLength) {
            i += crcValid ? size : 1; // a whole earlier reply, or a "$" that was only noise
            continue;
        }
        if (!complete)
            waitFor(size - available);
        else if (crcValid)
            return take(i, size);
        else if (!badCrc)
            badCrc = i;
        ++i;
    }
    if (badCrc && fewestMissing == 0)
        return take(*badCrc, frameSize);
    // Nothing before the first start byte can belong to a frame.
    const auto first = std::find(buffer.begin(), buffer.end(), cFRAME_START);
    buffer.erase(buffer.begin(), first);
    return fewestMissing == 0 ? frameSize : fewestMissing;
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

std::optional<TBytes> TakeArrivedReplyFrame(TBluetoothSocket& Socket, std::uint8_t DataLength,
                                            TBytes& Pending) {
    for (TBytes chunk = Socket.ReceiveData(0); !chunk.empty(); chunk = Socket.ReceiveData(0))
        Pending.insert(Pending.end(), chunk.begin(), chunk.end());
    if (MissingForFrame(Pending, DataLength) != 0)
        return std::nullopt;
    return std::exchange(Pending, {});
}

void DiscardPendingBytes(TBluetoothSocket& Socket) {
    while (!Socket.ReceiveData(0).empty()) {
    }
}
