#pragma once
// A serial-port link to one device through BlueZ: ConnectProfile, then the descriptor BlueZ
// hands to our profile, used with poll()/recv()/send().

#include "Bluetooth.h"
#include "FdLink.h"

#include <QString>

#include <memory>

class TBlueZLinkWatch;

class TBlueZManager;

class TBlueZSocket : public TBluetoothSocket {
public:
    TBlueZSocket(TBlueZManager& manager, QString devicePath, std::string uuid, bool secure);
    // While the link is open, BlueZ dropping it (RequestDisconnection, the device's Connected
    // turning false, bluetoothd restarting) closes our copy at once. BlueZ is asked to drop
    // its own copy (DisconnectProfile) only where it may still hold one.
    ~TBlueZSocket() override;

    // Waits up to 30 s for BlueZ in an event loop without user input.
    void Connect() override;
    bool Connected() const override { return FLink.Open(); }
    void SendData(const TBytes& data, int waitMs) override { FLink.Send(data, waitMs); }
    TBytes ReceiveData(int waitMs) override { return FLink.Receive(waitMs); }
    // Closes our descriptor and asks BlueZ to drop its copy (DisconnectProfile); without the
    // latter the next ConnectProfile would succeed on the old link without a new hand-over.
    void Close() override;

private:
    void DroppedByBlueZ(bool bluezMayHoldCopy);

    TBlueZManager& FManager;
    QString FDevicePath;
    std::string FUuid;
    bool FSecure;
    bool FProfileConnected = false;
    TFdLink FLink;
    std::unique_ptr<TBlueZLinkWatch> FWatch;
};
