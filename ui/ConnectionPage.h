#pragma once
// The connection page: the paired devices, connect and disconnect.

#include "Page.h"
#include "ui_ConnectionPage.h"

class TPageHost;

class TConnectionPage : public TPage {
public:
    TConnectionPage(TPageHost& host, QWidget* parent = nullptr);

    // Refills the device list from the paired devices and preselects the configured one.
    void KnownDevicesClick();
    // The chosen entry becomes the configured device name.
    void cbDevicesChange();
    // Connects to the chosen device; on success checks the versions, starts the poll and gives
    // row 0's divider its colour back. Always enables the position monitor's timer.
    void btnConnectClick();
    void btnDisconnectClick();
    // A click on the page itself (not on one of its controls): the buttons are brought up to
    // date and the controller page opens.
    void tabConnectionClick();

    Ui::ConnectionPage ui;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TPageHost& FHost;
};
