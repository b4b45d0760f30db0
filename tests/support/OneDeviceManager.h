#pragma once
// A Bluetooth back end with one paired device, "MIRVO_DRO", whose client sockets are made as
// `Socket`s; `last` is the latest one (owned by the controller that asked for it).

#include "Bluetooth.h"

#include <memory>

class TOneDevice : public TBluetoothDevice {
public:
    std::string DeviceName() const override { return "MIRVO_DRO"; }
    std::string Address() const override { return "00:00:00:00:00:01"; }
};

template <class Socket> class TOneDeviceManager : public TBluetoothManager {
public:
    TBluetoothDeviceList PairedDevices() override { return {std::make_shared<TOneDevice>()}; }
    TBluetoothDeviceList LastDiscoveredDevices() override { return {}; }
    std::unique_ptr<TBluetoothSocket> CreateClientSocket(const std::shared_ptr<TBluetoothDevice>&,
                                                         const std::string&, bool) override {
        auto socket = std::make_unique<Socket>();
        last = socket.get();
        return socket;
    }
    void SetOnDiscoveryEnd(TDiscoveryEnd) override {}
    Socket* last = nullptr;
};
