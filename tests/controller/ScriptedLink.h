#pragma once
// A Bluetooth back end whose one socket plays back scripted reply chunks, for the transport's
// unit tests. Every request is answered by the next scripted reply if there is one; otherwise
// by an accepted reply with zero data bytes (39 for the device information), so that the
// connect sequence runs without a board.

#include "../support/OneDeviceManager.h"
#include "Bluetooth.h"
#include "Crc8.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

struct ScriptedChunk {
    int delayMs; // after the request was sent
    TBytes bytes;
};

// A reply frame built by hand: "$", identifier, status, DataLen, data, CRC-8.
inline TBytes ReplyFrame(std::uint8_t identifier, std::uint8_t status, const TBytes& data) {
    TBytes f(data.size() + 5);
    f[0] = 0x24;
    f[1] = identifier;
    f[2] = status;
    f[3] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.begin() + 4);
    f.back() = CalcCRC8(f.data() + 1, static_cast<std::int32_t>(f.size() - 2));
    return f;
}

class ScriptedSocket : public TBluetoothSocket {
public:
    using Clock = std::chrono::steady_clock;

    void Connect() override { connected = true; }
    bool Connected() const override { return connected; }
    void SendData(const TBytes& data, int /*waitMs*/) override {
        if (!connected)
            throw EBluetoothError("Socket is not connected");
        sent.push_back(data);
        sentAt = Clock::now();
        closing = closeWhenDrained;
        pending.clear();
        if (!script.empty()) {
            for (ScriptedChunk& c : script.front())
                pending.push_back(c);
            script.pop_front();
        } else if (data.size() >= 4) {
            pending.push_back({0, ReplyFrame(data[1], 0, TBytes(data[1] == 5 ? 39 : 0, 0))});
        }
    }
    TBytes ReceiveData(int waitMs) override {
        if (!connected)
            throw EBluetoothError("Socket is not connected");
        ++receives;
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        if (!pending.empty()) {
            const auto due = sentAt + std::chrono::milliseconds(pending.front().delayMs);
            std::this_thread::sleep_until(std::min(due, deadline));
            if (Clock::now() >= due) {
                TBytes bytes = pending.front().bytes;
                pending.pop_front();
                return bytes;
            }
            return {};
        }
        if (closing) {
            connected = false;
            throw EBluetoothError("Connection closed by peer");
        }
        std::this_thread::sleep_until(deadline);
        return {};
    }
    void Close() override { connected = false; }

    // Each entry answers one request, as chunks; an empty entry answers with silence.
    std::deque<std::vector<ScriptedChunk>> script;
    std::deque<ScriptedChunk> pending;
    std::vector<TBytes> sent;
    bool connected = false;
    bool closeWhenDrained = false; // the peer closes once the next reply's chunks are out
    bool closing = false;
    int receives = 0;
    Clock::time_point sentAt;
};

using ScriptedManager = TOneDeviceManager<ScriptedSocket>;
