// The controller link's reply path over a socket the fuzzer scripts, on a simulated clock: bytes
// left from earlier exchanges, then reply pieces with gaps (late, split, truncated, bad CRC,
// lying lengths, noise), and a peer that may close the link. Whatever arrives:
//  - no value reaches the model (axes, controller flags, read-back values) from a reply that
//    was not accepted;
//  - no exchange outlasts its time-out by more than one pass of the gatherer.
//
// Input: [operation] [count of stale bytes] [stale bytes] then pieces [gap ms] [length] [bytes].

#include "../support/OneDeviceManager.h"
#include "ControllerSettings.h"
#include "DROController.h"
#include "FuzzFolder.h"
#include "IniFile.h"
#include "Transport.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>

namespace {

std::uint32_t gNow = 0; // the simulated clock, ms

struct TPiece {
    std::uint32_t at; // arrival, ms on the simulated clock
    TBytes bytes;
};

class TFuzzSocket : public TBluetoothSocket {
public:
    void Connect() override { connected = true; }
    bool Connected() const override { return connected; }
    void SendData(const TBytes&, int) override {
        if (!connected)
            throw EBluetoothError("Socket is not connected");
        ++sends;
        sentAt = gNow;
        for (TPiece& piece : script)
            piece.at += gNow;
        pending.insert(pending.end(), script.begin(), script.end());
        script.clear();
    }
    TBytes ReceiveData(int waitMs) override {
        if (!connected)
            throw EBluetoothError("Socket is not connected");
        if (!stale.empty())
            return std::exchange(stale, {});
        if (pending.empty()) {
            if (closeWhenDrained && sends > 0) {
                connected = false;
                throw EBluetoothError("Connection closed by peer");
            }
            gNow += static_cast<std::uint32_t>(std::max(waitMs, 0));
            return {};
        }
        TPiece& next = pending.front();
        if (next.at > gNow + static_cast<std::uint32_t>(std::max(waitMs, 0))) {
            gNow += static_cast<std::uint32_t>(std::max(waitMs, 0));
            return {};
        }
        gNow = std::max(gNow, next.at);
        TBytes bytes = std::move(next.bytes);
        pending.pop_front();
        return bytes;
    }
    void Close() override { connected = false; }

    bool connected = false;
    bool closeWhenDrained = false;
    int sends = 0;
    std::uint32_t sentAt = 0;
    TBytes stale;               // waiting before the request
    std::vector<TPiece> script; // the reply to the next request, times relative to it
    std::deque<TPiece> pending;
};

using TFuzzManager = TOneDeviceManager<TFuzzSocket>;

// Everything of the model a reply could change, as text.
std::string Model(const TDROController& controller) {
    TIniFile text("/nonexistent/model.ini");
    for (int i = 0; i < 3; ++i) {
        const TDROAxis& axis = *controller.axis(i);
        axis.SaveSettings(text);
        const std::string live = "Live" + std::to_string(i);
        text.WriteInt64(live, "Position", axis.mGetCurrentEncoderPosition());
        text.WriteInteger(live, "Flags", axis.mGetFlags());
        text.WriteInteger(live, "Divider", axis.mGetCurrentDivider());
        text.WriteInteger(live, "Velocity", axis.Velocity());
    }
    text.WriteInteger("Controller", "Flags", controller.ControllerFlags());
    return text.Text();
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

struct TRig {
    TRig() {
        SetTransportClock(
            {[] { return gNow; }, [](int ms) { gNow += static_cast<std::uint32_t>(ms); }});
        controller = std::make_unique<TDROController>(manager, FuzzFolder());
        TDeviceInfo dc;
        controller->Connect("MIRVO_DRO", true, dc); // answered by silence: the link is up
    }
    TFuzzManager manager;
    std::unique_ptr<TDROController> controller;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRig rig;
    TDROController& controller = *rig.controller;
    TFuzzSocket& socket = *rig.manager.last;
    if (size < 2)
        return 0;
    ConnectionPending = false;
    socket.connected = true;
    socket.sends = 0;
    socket.pending.clear();
    socket.script.clear();
    controller.SetDefaultValues();
    for (int i = 0; i < 3; ++i) {
        controller.axis(i)->mSetCurrentEncoderPosition(0);
        controller.axis(i)->mSetFlags(0);
        controller.axis(i)->SetVelocity(0);
    }

    const std::uint8_t operation = data[0];
    socket.closeWhenDrained = operation & 0x80;
    std::size_t at = 1;
    const std::size_t staleCount = std::min<std::size_t>(data[at++], size - at);
    socket.stale.assign(data + at, data + at + staleCount);
    at += staleCount;
    std::uint32_t arrival = 0;
    while (at + 2 <= size) {
        arrival += data[at] * 4u; // gaps up to a second
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        socket.script.push_back({arrival, TBytes(data + at + 2, data + at + 2 + length)});
        at += 2 + length;
    }

    const std::string before = Model(controller);
    int timeout = stdBTIO_TIMEOUT;
    int result = DRO_SUCCESS;
    std::int64_t readBack = 0x5A5A5A5A;
    const std::uint8_t axis = static_cast<std::uint8_t>((operation >> 2) % 3);
    const std::uint32_t start = gNow;
    switch (operation & 0x03) {
    case 0:
        timeout = cPOLL_TIMEOUT;
        result = controller.ReadControllerInfo();
        break;
    case 1:
        result = controller.GetDROParams(axis);
        break;
    case 2:
        result = controller.GetR0x(axis, readBack);
        break;
    default:
        result = controller.GetW0x(axis, readBack);
        break;
    }
    const std::uint32_t took = gNow - start;
    if (took > static_cast<std::uint32_t>(timeout) + 11)
        Fail("the exchange outlasted its time-out", std::to_string(took) + " ms");
    if (result != DRO_SUCCESS && (Model(controller) != before || readBack != 0x5A5A5A5A))
        Fail("a reply that was not accepted changed the model", Model(controller));
    return 0;
}
