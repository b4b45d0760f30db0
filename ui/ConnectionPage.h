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
    // Among entries named `name`, selects the one at `address` (the list's signals blocked);
    // nothing changes when there is none.
    void SelectConfiguredDevice(const std::string& name, const std::string& address);
    // The chosen entry becomes the configured device name, and its address the chosen one.
    void cbDevicesChange();
    // Connects to the chosen device (the listed entry, also among several of one name). Always
    // enables the position monitor's timer.
    void btnConnectClick();
    void btnDisconnectClick();
    // "Controller…": the buttons are brought up to date and the controller page opens. Only
    // this button leads there; a tap on the page's labels or blank space does nothing.
    void tabConnectionClick();
    // Connect enabled exactly while the link is down, Disconnect while it is up.
    void ShowConnected(bool connected);
    void ShowAutoReconnect(bool on);
    // The disconnected look: the connect button says "Connect".
    void ShowConnectCaption();

private:
    Ui::ConnectionPage ui;
    TPageHost& FHost;
};
