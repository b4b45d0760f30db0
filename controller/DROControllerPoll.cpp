#include "DROController.h"

#include "Transport.h"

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
    if (!mGetConnectionState())
        return;
    try {
        if (ConnectionPending)
            return;
        const int connectionState = ReadControllerInfo();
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
        if (exchange == DRO_ERR_CRC)
            AddDebug("CRC-Error");
        return DRO_ERR_SEND_FAIL;
    }
    if (in[ST_INDATA_STATUS_IDX] != DRO_DTMOK)
        return DRO_ERR_NOT_ACCEPTED;
    const TControllerInfoRec info = DecodeControllerInfoRec(in.data() + ST_INDATA_DATA_IDX);
    for (int i = 0; i < MAX_AXES; ++i)
        SetDROInfoRec(info.DROInfo[i], mAxis[i].get());
    mControllerFlags = info.Flags;
    return DRO_SUCCESS;
}
