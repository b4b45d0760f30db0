/*
 * Drives the poll from a 200 ms Qt timer. Each tick either runs a blocking exchange through
 * TExchange (Read) or, once FHealth reports back-off, a non-blocking probe (Probe). The probe
 * sends a bare request and picks its reply out of bytes that arrive over later ticks. Both paths
 * end in Take for a reply that arrived whole, which decodes it into the three axes. Every result
 * goes into FHealth before the owner's health and polled callbacks run.
 */
#include "LinkPoll.h"

#include "Transport.h"
#include "WireRecords.h"

#include <QTimer>

namespace {
// A probe's request is small; a controller that takes not even that much at once is silent.
constexpr int kProbeSendWaitMs = 20;
} // namespace

void SetDROInfoRec(const TDROInfoRec& ControllerInfo, TDROAxis* axis) {
    if (!axis)
        return;
    axis->mSetCurrentEncoderPosition(ControllerInfo.CurrentEncoderPosition);
    axis->mSetFlags(ControllerInfo.Flags); // the whole byte, buzzer bit included
    axis->DROInfo().CurrentDivider = ControllerInfo.CurrentDivider;
    axis->mSetCurrentDividerIndex(ControllerInfo.CurrentDividerIndex);
    axis->SetVelocity(ControllerInfo.Velocity);
}

TLinkPoll::TLinkPoll(TExchange& exchange, TExchange::TSocketSource socket, TAxes axes,
                     TExchange::TLine debug, QObject* owner)
    : QObject(owner), FExchange(exchange), FSocket(std::move(socket)), FAxes(axes),
      FDebug(std::move(debug)), FTimer(new QTimer(this)) {
    // At 200 ms, a backed-off probe is looked for on about five ticks before its second runs out
    // and it counts as a time-out.
    FTimer->setInterval(200);
    QObject::connect(FTimer, &QTimer::timeout, this, [this] { GuardedTick(); });
}

// Catches what escapes Tick's own handler, such as an exception from the socket source, the
// connection check or the no-link callback.
void TLinkPoll::GuardedTick() {
    try {
        Tick();
    } catch (const std::exception& e) {
        FDebug(std::string("Poll: ") + e.what()); // no exception may leave a Qt slot
    }
}

void TLinkPoll::Start() {
    FTimer->start();
    // The first request goes out at once, not an interval later, unless the poll was stopped
    // meanwhile (a disconnect, the shut-down).
    QTimer::singleShot(0, this, [this] {
        if (FTimer->isActive())
            GuardedTick();
    });
}

void TLinkPoll::Tick() {
    TBluetoothSocket* socket = FSocket();
    if (!socket || !socket->Connected()) {
        if (FOnNoLink)
            FOnNoLink();
        return;
    }
    try {
        // Another exchange owns the link, so the tick passes with no result and no health change,
        // and exchanges never overlap.
        if (ConnectionPending)
            return;
        int result;
        if (FHealth.BackedOff()) {
            const std::optional<int> probed = Probe();
            // No value means the probe is still within its second or has just been sent, so
            // neither the health nor the owner hears anything this tick.
            if (!probed)
                return;
            result = *probed;
        } else {
            result = Read();
        }
        HealthChanged();
        if (FOnPolled)
            FOnPolled(result);
    } catch (const std::exception& e) {
        FDebug(std::string("DRO Timer Exception ") + e.what());
    }
}

int TLinkPoll::Read() {
    TBytes in(101);
    std::uint32_t receiveLength = 0;
    const int exchange =
        FExchange.SendReceive(DRO_GET_CONTROLLER_INFO, 0, nullptr, cCONTROLLER_INFO_SIZE,
                              receiveLength, in, cPOLL_TIMEOUT);
    // Any failure other than a CRC error counts as a time-out; both report DRO_ERR_SEND_FAIL to
    // the owner.
    if (exchange != DRO_SUCCESS) {
        if (exchange == DRO_ERR_CRC) {
            FDebug("CRC-Error");
            FHealth.CrcError();
        } else {
            FHealth.TimedOut();
        }
        return DRO_ERR_SEND_FAIL;
    }
    return Take(in);
}

int TLinkPoll::Take(std::span<const std::uint8_t> in) {
    // A reply whose status byte is not DTMOK counts as refused, and the axes keep their previous
    // values.
    if (in[ST_INDATA_STATUS_IDX] != DRO_DTMOK) {
        FHealth.Refused();
        return DRO_ERR_NOT_ACCEPTED;
    }
    const TControllerInfoRec info = DecodeControllerInfoRec(in.data() + ST_INDATA_DATA_IDX);
    for (std::size_t i = 0; i < FAxes.size(); ++i)
        SetDROInfoRec(info.DROInfo[i], FAxes[i]);
    FControllerFlags = info.Flags;
    FHealth.Answered(TickCountMs());
    return DRO_SUCCESS;
}

void TLinkPoll::Restart() {
    // Drops a probe left from the previous link, so the first backed-off tick sends afresh instead
    // of waiting on it.
    FProbeSent = false;
}

void TLinkPoll::ControllerAnswered() {
    if (!FHealth.BackedOff())
        return;
    // The operator's command was answered: the controller is back, the poll resumes.
    FHealth.Answered(TickCountMs());
    FProbeSent = false;
}

std::optional<int> TLinkPoll::Probe() {
    const std::uint32_t now = TickCountMs();
    std::optional<int> result;
    try {
        TBluetoothSocket& socket = *FSocket();
        if (FProbeSent) {
            if (const std::optional<TBytes> frame =
                    TakeArrivedReplyFrame(socket, cCONTROLLER_INFO_SIZE, FProbeBytes)) {
                FProbeSent = false;
                if (!ReplyCrcValid(*frame)) {
                    FDebug("CRC-Error");
                    FHealth.CrcError();
                    return DRO_ERR_SEND_FAIL;
                }
                // subspan(1) drops the start byte, because Take expects the reply from its
                // identifier on.
                return Take(std::span<const std::uint8_t>(*frame).subspan(1));
            }
            // The unsigned difference survives the tick wrapping: sent at 4294967000 and now 300
            // gives 596 ms, so it keeps waiting.
            if (static_cast<std::uint32_t>(now - FProbeSentAt) < TLinkHealth::cBackOffIntervalMs)
                return std::nullopt;
            FHealth.TimedOut(); // the last probe stayed unanswered
            result = DRO_ERR_SEND_FAIL;
        }
        // Bytes gathered for the abandoned probe are dropped, and each probe's reply is gathered
        // from scratch.
        FProbeBytes.clear();
        FProbeSent = true;
        FProbeSentAt = now;
        socket.SendData(RequestFrame(DRO_GET_CONTROLLER_INFO, nullptr, 0), kProbeSendWaitMs);
    } catch (const std::exception& e) {
        FDebug(std::string("SendReceive Exception, Cmd=") +
               std::to_string(DRO_GET_CONTROLLER_INFO) + ", Msg: " + e.what());
    }
    return result;
}

void TLinkPoll::HealthChanged() {
    if (FOnHealth)
        FOnHealth();
}
