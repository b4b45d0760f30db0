/*
 * Polls the controller for its status on each timer tick and spreads the reply over the axes.
 * DROTimer first checks the link and skips the tick while an exchange is pending. It then runs
 * either a blocking exchange through ReadControllerInfo or, while the link health reports a
 * back-off, a non-blocking probe that sends a request on one tick and collects the reply on a
 * later one. Both paths end in TakeControllerInfo, which updates the axes, the controller flags
 * and the health.
 */
#include "DROController.h"

#include "Transport.h"

namespace {
// A probe's request is small; a controller that takes not even that much at once is silent.
constexpr int kProbeSendWaitMs = 20;
} // namespace

// A null axis is skipped and its record dropped.
void SetDROInfoRec(const TDROInfoRec& ControllerInfo, TDROAxis* axis) {
    if (!axis)
        return;
    axis->mSetCurrentEncoderPosition(ControllerInfo.CurrentEncoderPosition);
    axis->mSetFlags(ControllerInfo.Flags); // the whole byte, buzzer bit included
    axis->DROInfo().CurrentDivider = ControllerInfo.CurrentDivider;
    axis->mSetCurrentDividerIndex(ControllerInfo.CurrentDividerIndex);
    axis->SetVelocity(ControllerInfo.Velocity);
}

void TDROController::DROTimer() {
    if (!mGetConnectionState()) {
        // A closed link counts as lost only when a socket still exists and the link is wanted;
        // otherwise the tick just ends.
        if (LSocket && mWantLink)
            LinkLost(); // the peer closed, or the platform dropped the link
        return;
    }
    try {
        // An exchange is already running and holds ConnectionPending, so this tick must not start
        // a second one on the same link.
        if (ConnectionPending)
            return;
        int connectionState;
        if (mHealth.BackedOff()) {
            const std::optional<int> probed = ProbeControllerInfo();
            // The probe has no answer yet, so the tick ends without telling the link state or the
            // change handler.
            if (!probed)
                return;
            connectionState = *probed;
        } else {
            connectionState = ReadControllerInfo();
        }
        NotifyLinkState();
        if (mOnDROChanged)
            mOnDROChanged(*this, connectionState);
    } catch (const std::exception& e) {
        AddDebug(std::string("DRO Timer Exception ") + e.what());
    }
}

int TDROController::ReadControllerInfo() {
    TBytes in(101);
    std::uint32_t receiveLength = 0;
    const int exchange = SendReceive(DRO_GET_CONTROLLER_INFO, 0, nullptr, cCONTROLLER_INFO_SIZE,
                                     receiveLength, in, cPOLL_TIMEOUT);
    if (exchange != DRO_SUCCESS) {
        // A CRC error means bytes came back, so it is counted apart from a time-out; both give the
        // caller DRO_ERR_SEND_FAIL.
        if (exchange == DRO_ERR_CRC) {
            AddDebug("CRC-Error");
            mHealth.CrcError();
        } else {
            mHealth.TimedOut();
        }
        return DRO_ERR_SEND_FAIL;
    }
    return TakeControllerInfo(in);
}

int TDROController::TakeControllerInfo(std::span<const std::uint8_t> in) {
    // in starts at the reply's identifier, so the status and the data sit at fixed offsets; any
    // status other than DRO_DTMOK counts as refused and leaves the axes as they are.
    if (in[ST_INDATA_STATUS_IDX] != DRO_DTMOK) {
        mHealth.Refused();
        return DRO_ERR_NOT_ACCEPTED;
    }
    const TControllerInfoRec info = DecodeControllerInfoRec(in.data() + ST_INDATA_DATA_IDX);
    for (int i = 0; i < MAX_AXES; ++i)
        SetDROInfoRec(info.DROInfo[i], mAxis[i].get());
    mControllerFlags = info.Flags;
    mHealth.Answered(TickCountMs());
    return DRO_SUCCESS;
}

std::optional<int> TDROController::ProbeControllerInfo() {
    const std::uint32_t now = TickCountMs();
    std::optional<int> result;
    try {
        if (mProbeSent) {
            if (const std::optional<TBytes> frame =
                    TakeArrivedReplyFrame(*LSocket, cCONTROLLER_INFO_SIZE, mProbeBytes)) {
                mProbeSent = false;
                if (!ReplyCrcValid(*frame)) {
                    AddDebug("CRC-Error");
                    mHealth.CrcError();
                    return DRO_ERR_SEND_FAIL;
                }
                // subspan(1) drops the start byte, so TakeControllerInfo sees the same layout that
                // SendReceive copies into its buffer.
                return TakeControllerInfo(std::span<const std::uint8_t>(*frame).subspan(1));
            }
            // The unsigned subtraction keeps the elapsed time right across a tick-count wrap: sent
            // at 0xFFFFFF00 and now 0x100 gives 512 ms.
            if (static_cast<std::uint32_t>(now - mProbeSentAt) < TLinkHealth::cBackOffIntervalMs)
                return std::nullopt;
            mHealth.TimedOut(); // the last probe stayed unanswered
            // The time-out is reported on this tick, and a fresh probe goes out below in the same
            // call.
            result = DRO_ERR_SEND_FAIL;
        }
        mProbeBytes.clear();
        mProbeSent = true;
        mProbeSentAt = now;
        LSocket->SendData(RequestFrame(DRO_GET_CONTROLLER_INFO, nullptr, 0), kProbeSendWaitMs);
    } catch (const std::exception& e) {
        AddDebug(std::string("SendReceive Exception, Cmd=") +
                 std::to_string(DRO_GET_CONTROLLER_INFO) + ", Msg: " + e.what());
    }
    // The first probe of a back-off yields nullopt; on an exception the result is whatever the
    // time-out branch set, or nullopt.
    return result;
}
