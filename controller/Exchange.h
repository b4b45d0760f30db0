#pragma once
// One framed request and its reply over the controller's link, within the exchange's deadline.
// Bytes already waiting on the link are discarded, the request is sent, and the reply frame is
// gathered; sending and gathering share the time-out, so no exchange outlasts it.
// ConnectionPending is set for the exchange's length: a poll tick never starts one inside
// another. The link comes from whoever holds it (the connection), asked anew each time.

#include "Bluetooth.h"
#include "ControllerTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class TExchange {
public:
    using TSocketSource = std::function<TBluetoothSocket*()>;
    using TLine = std::function<void(const std::string& line)>;

    TExchange(TSocketSource socket, TLine debug);

    // Runs after every exchange whose reply came whole with a valid CRC: the controller
    // answers (the poll's back-off ends with it).
    void SetOnReplied(std::function<void()> handler) { FOnReplied = std::move(handler); }

    // InData receives the reply from its identifier on (start byte dropped); ReceiveLength its
    // DataLen. DRO_SUCCESS, DRO_ERR_SEND_FAIL (nothing sent, no reply in time, a socket error)
    // or DRO_ERR_CRC.
    int SendReceive(std::uint16_t cmd, std::uint16_t DataLen, const std::uint8_t* Data,
                    std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                    std::span<std::uint8_t> InData, std::uint16_t Timeout);
    // The caller's bytes as they are, and whatever comes back within the time-out (the boot
    // loader's own frames); always DRO_SUCCESS.
    int SendBuf(const std::uint8_t* OutData, std::uint16_t DataLen, std::uint32_t ExpectedLength,
                std::uint32_t& ReceiveLength, std::span<std::uint8_t> InData,
                std::uint16_t Timeout);

private:
    TSocketSource FSocket;
    TLine FDebug;
    std::function<void()> FOnReplied;
};
