#pragma once
// A serial-port link to one device through BlueZ: ConnectProfile, then the descriptor BlueZ
// hands to our profile, used with poll()/recv()/send().

#include "Bluetooth.h"
#include "FdLink.h"

#include <QString>

class TBlueZManager;

class TBlueZSocket : public TBluetoothSocket {
public:
    TBlueZSocket(TBlueZManager& manager, QString devicePath, std::string uuid, bool secure);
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
    TBlueZManager& FManager;
    QString FDevicePath;
    std::string FUuid;
    bool FSecure;
    bool FProfileConnected = false;
    TFdLink FLink;
};
