// A lost link, automatic reconnection and the link line.

#include "DROController.h"

#include "Transport.h"

#include <QTimer>

// Turning this off while a reconnection is scheduled stops it and leaves the health at Lost.
// Turning it on starts again from attempt 1, but only with a wanted link, no socket and no attempt
// already scheduled.
void TDROController::SetAutoReconnect(bool on) {
    mAutoReconnect = on;
    if (!on && mReconnectTimer->isActive()) {
        mReconnectTimer->stop();
        mHealth.Lost();
        NotifyLinkState();
    } else if (on && mWantLink && !LSocket && !mReconnectTimer->isActive()) {
        ScheduleReconnect(1, std::string());
        NotifyLinkState();
    }
}

void TDROController::StopTimers() {
    mTimer->stop();
    mReconnectTimer->stop();
}

// The poll timer stops first, so no tick reaches the closed socket. mProbeSent is cleared, so a
// new link does not wait for a probe sent over the old one.
void TDROController::LinkLost() {
    mTimer->stop();
    AddDebug("Link lost");
    LSocket->Close(); // a link the platform dropped is not asked to disconnect again
    LSocket.reset();
    mProbeSent = false;
    mHealth.Lost();
    if (mOnDRODisconnected)
        mOnDRODisconnected(*this, DRO_LINK_AUTOMATIC);
    if (mAutoReconnect && mWantLink)
        ScheduleReconnect(1, std::string());
    NotifyLinkState();
}

// The pause grows with the attempt number, as TLinkHealth::ReconnectPauseMs works it out.
void TDROController::ScheduleReconnect(int attempt, std::string reason) {
    mReconnectAttempt = attempt;
    mHealth.Reconnecting(attempt, std::move(reason));
    mReconnectTimer->start(static_cast<int>(TLinkHealth::ReconnectPauseMs(attempt)));
}

// Success restarts the poll timer; failure drops any half-opened socket and schedules the next
// attempt with the last connection error as its reason.
void TDROController::ReconnectAttempt() {
    if (!mWantLink || !mAutoReconnect || mGetConnectionState())
        return;
    AddDebug("Reconnecting, attempt " + std::to_string(mReconnectAttempt));
    TDeviceInfo dc;
    if (ConnectLink(mLinkDeviceName, mLinkSecure, dc, true) == DRO_SUCCESS) {
        mTimer->start();
    } else {
        if (LSocket) {
            LSocket->Close();
            LSocket.reset();
        }
        if (mWantLink) // an event handler may have ended the wish meanwhile
            ScheduleReconnect(mReconnectAttempt + 1, mLastConnectError);
    }
    NotifyLinkState();
}

void TDROController::NotifyLinkState() {
    if (mOnLinkStateChanged)
        mOnLinkStateChanged(*this);
}
