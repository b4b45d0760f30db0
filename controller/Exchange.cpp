/*
 * Runs framed request-reply exchanges over whatever link the socket source returns at call time.
 * SendReceive discards stale bytes and sends the request. It then gathers one reply frame of the
 * expected length within what is left of the time-out, copies it into the caller's buffer and
 * checks its CRC. SendBuf passes raw bytes and collects whatever comes back in short receives.
 * TPendingExchange raises ConnectionPending for the length of each SendReceive.
 */
#include "Exchange.h"

#include "Transport.h"

#include <algorithm>

namespace {
// Clears ConnectionPending on every way out of an exchange.
struct TPendingExchange {
    // Set in the constructor and cleared in the destructor, so early returns and exceptions all
    // lower the flag.
    TPendingExchange() { ConnectionPending = true; }
    ~TPendingExchange() { ConnectionPending = false; }
};
} // namespace

TExchange::TExchange(TSocketSource socket, TLine debug)
    : FSocket(std::move(socket)), FDebug(std::move(debug)) {}

int TExchange::SendReceive(std::uint16_t cmd, std::uint16_t DataLen, const std::uint8_t* Data,
                           std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                           std::span<std::uint8_t> InData, std::uint16_t Timeout) {
    ReceiveLength = 0;
    // Only the low byte of cmd and of DataLen reaches the frame: cmd 0x0134 goes out as 0x34.
    const TBytes request = RequestFrame(static_cast<std::uint8_t>(cmd & 0xFF), Data,
                                        static_cast<std::uint8_t>(DataLen & 0xFF));
    TBluetoothSocket* socket = FSocket();
    // This fails before ConnectionPending is raised, so a missing link never marks an exchange as
    // pending.
    if (!socket || !socket->Connected())
        return DRO_ERR_SEND_FAIL;

    TPendingExchange pending;
    try {
        // Bytes left over from an earlier exchange would otherwise be gathered as this reply.
        DiscardPendingBytes(*socket);
        const std::uint32_t start = TickCountMs();
        socket->SendData(request, Timeout);
        // A DataLen other than the expected one can never be this exchange's reply: the
        // gatherer passes over such frames, and gives up after Timeout.
        if (ExpectedLength > 0xFF)
            return DRO_ERR_SEND_FAIL;
        const std::uint32_t spent = TickCountMs() - start;
        // The gather gets only the time not spent sending: Timeout 100 with 30 ms spent leaves 70;
        // with 120 ms spent it leaves 0.
        const std::int32_t left = spent >= Timeout ? 0 : static_cast<std::int32_t>(Timeout - spent);
        const std::optional<TBytes> reply =
            GatherReplyFrame(*socket, static_cast<std::uint8_t>(ExpectedLength), left);
        if (!reply)
            return DRO_ERR_SEND_FAIL;
        // Byte 3 of the frame holds the payload length. The copy takes that many bytes plus three,
        // starting after the start byte, so a payload of 20 needs room for 23.
        const std::uint32_t payloadLength = (*reply)[3];
        if (InData.size() < payloadLength + 3)
            return DRO_ERR_SEND_FAIL;
        // InData is filled before the CRC check, so it also holds the reply's bytes when
        // DRO_ERR_CRC comes back.
        std::copy_n(reply->begin() + 1, payloadLength + 3, InData.begin());
        ReceiveLength = payloadLength;
        if (!ReplyCrcValid(*reply))
            return DRO_ERR_CRC;
        if (FOnReplied)
            FOnReplied();
        return DRO_SUCCESS;
    } catch (const std::exception& e) {
        FDebug("SendReceive Exception, Cmd=" + std::to_string(cmd) + ", Msg: " + e.what());
        return DRO_ERR_SEND_FAIL;
    }
}

int TExchange::SendBuf(const std::uint8_t* OutData, std::uint16_t DataLen,
                       std::uint32_t ExpectedLength, std::uint32_t& ReceiveLength,
                       std::span<std::uint8_t> InData, std::uint16_t Timeout) {
    TBluetoothSocket* socket = FSocket();
    if (!socket || !socket->Connected())
        return DRO_SUCCESS;
    try {
        socket->SendData(TBytes(OutData, OutData + DataLen), Timeout);
        std::size_t currentIdx = 0;
        // Up to Timeout/10+1 receives of 10 ms each: Timeout 100 gives 11.
        const int passes = Timeout / 10 + 1;
        for (int pass = 0; pass < passes; ++pass) {
            const TBytes chunk = socket->ReceiveData(10);
            const std::size_t room = InData.size() - std::min(InData.size(), currentIdx);
            const std::size_t take = std::min(room, chunk.size());
            std::copy_n(chunk.begin(), take,
                        InData.begin() + static_cast<std::ptrdiff_t>(currentIdx));
            currentIdx += take;
            // A chunk larger than the room left is cut to fit and ends the loop; reading also
            // stops once ExpectedLength plus five bytes have come.
            const bool bufferFull = take < chunk.size();
            if (currentIdx >= ExpectedLength + 5 || bufferFull)
                break;
        }
        ReceiveLength = static_cast<std::uint32_t>(currentIdx);
    } catch (const std::exception& e) {
        FDebug(std::string("Sendreceive Exception ") + e.what());
    }
    return DRO_SUCCESS;
}
