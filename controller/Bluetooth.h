#pragma once
// The classic Bluetooth facility the controller link needs, and nothing more. Back ends: BlueZ
// over D-Bus on Linux, and the simulated adapter of sim/ (demo and tests). Platform failures are
// raised as EBluetoothError with a readable message.

#include "ControllerTypes.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class EBluetoothError : public std::runtime_error {
public:
    explicit EBluetoothError(const std::string& message) : std::runtime_error(message) {}
};

class TBluetoothDevice {
public:
    virtual ~TBluetoothDevice() = default;
    virtual std::string DeviceName() const = 0;
    virtual std::string Address() const = 0;
};

using TBluetoothDeviceList = std::vector<std::shared_ptr<TBluetoothDevice>>;

// An RFCOMM client socket to one service of one device.
class TBluetoothSocket {
public:
    virtual ~TBluetoothSocket() = default;
    // Blocks until the link is up; EBluetoothError when the device cannot be reached.
    virtual void Connect() = 0;
    // True while the link is open; false before Connect and once either side closed it.
    virtual bool Connected() const = 0;
    // All bytes in order, handed over within waitMs; EBluetoothError when the link fails or
    // the peer takes no more bytes in time (the rest is then dropped, never sent later).
    virtual void SendData(const TBytes& data, int waitMs) = 0;
    // The bytes that have arrived, possibly none, waiting at most waitMs for the first one.
    // EBluetoothError, with the socket closed, when the peer closed the link or it broke.
    virtual TBytes ReceiveData(int waitMs) = 0;
    virtual void Close() = 0;
};

class TBluetoothManager {
public:
    virtual ~TBluetoothManager() = default;
    // The paired devices of the current adapter; EBluetoothError when there is no adapter or
    // it is switched off.
    virtual TBluetoothDeviceList PairedDevices() = 0;
    // The devices of the last discovery (none is ever started by the panel).
    virtual TBluetoothDeviceList LastDiscoveredDevices() = 0;
    virtual std::unique_ptr<TBluetoothSocket>
    CreateClientSocket(const std::shared_ptr<TBluetoothDevice>& device, const std::string& uuid,
                       bool secure) = 0;
    using TDiscoveryEnd = std::function<void(const TBluetoothDeviceList&)>;
    virtual void SetOnDiscoveryEnd(TDiscoveryEnd handler) = 0;
};

// The serial-port service, lower case as BlueZ compares it.
inline constexpr const char* cSerialPortServiceUUID = "00001101-0000-1000-8000-00805f9b34fb";
