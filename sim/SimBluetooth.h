#pragma once
// The simulated Bluetooth adapter: a list of paired devices (by default one named "MIRVO_DRO")
// whose sockets connect to a fresh simulated controller board each time. Used by the demo and
// by the tests of the controller link; tests can add duplicate, lower-case or unreachable
// devices, switch the adapter off, and reach the board behind the last connection.

#include "Bluetooth.h"
#include "ControllerSimulator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct DeviceEntry {
    std::string name;
    std::string address;
    bool reachable = true;
};

class SimBluetoothManager : public TBluetoothManager {
public:
    using Setup = std::function<void(ControllerSimulator&)>;

    explicit SimBluetoothManager(std::vector<DeviceEntry> paired = {
                                     {"MIRVO_DRO", "98:D3:31:F0:0D:01"}});

    TBluetoothDeviceList PairedDevices() override;
    TBluetoothDeviceList LastDiscoveredDevices() override { return discovered_; }
    std::unique_ptr<TBluetoothSocket>
    CreateClientSocket(const std::shared_ptr<TBluetoothDevice>& device, const std::string& uuid,
                       bool secure) override;
    void SetOnDiscoveryEnd(TDiscoveryEnd handler) override { onDiscoveryEnd_ = std::move(handler); }

    void SetAdapterPresent(bool present) { adapterPresent_ = present; }
    // The controller of this address is switched off (or on again): its connects fail.
    void SetReachable(const std::string& address, bool reachable);
    // Ends a (pretended) discovery that found these devices.
    void FinishDiscovery(const std::vector<DeviceEntry>& found);
    // Runs on every new board before it starts serving (pacing, faults, demo motion).
    void SetControllerSetup(Setup setup) { setup_ = std::move(setup); }

    // The board behind the most recent connection; it lives while that link's socket does.
    std::shared_ptr<ControllerSimulator> LastController() const { return last_.lock(); }
    bool LastSecure() const { return lastSecure_; }
    const std::string& LastAddress() const { return lastAddress_; }
    const std::string& LastUuid() const { return lastUuid_; }

private:
    friend class SimBluetoothSocket;
    TBluetoothDeviceList paired_;
    TBluetoothDeviceList discovered_;
    bool adapterPresent_ = true;
    TDiscoveryEnd onDiscoveryEnd_;
    Setup setup_;
    std::weak_ptr<ControllerSimulator> last_;
    bool lastSecure_ = false;
    std::string lastUuid_;
    std::string lastAddress_;
};

} // namespace sim
