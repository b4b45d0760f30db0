/*
 * Implements the simulated adapter. Each device entry becomes a device object, and
 * CreateClientSocket records the address, UUID and secure flag before returning a socket. That
 * socket's Connect builds a fresh board, runs the setup hook on it, starts it and talks to it
 * through the panel's end of the board's socket pair. The socket owns the board, while the manager
 * keeps only a weak reference to the newest one.
 */
#include "SimBluetooth.h"

#include "FdLink.h"

namespace sim {

namespace {

class SimDevice : public TBluetoothDevice {
public:
    explicit SimDevice(DeviceEntry entry) : entry_(std::move(entry)) {}
    std::string DeviceName() const override { return entry_.name; }
    std::string Address() const override { return entry_.address; }
    bool Reachable() const { return entry_.reachable; }
    void SetReachable(bool reachable) { entry_.reachable = reachable; }

private:
    DeviceEntry entry_;
};

TBluetoothDeviceList MakeDevices(const std::vector<DeviceEntry>& entries) {
    TBluetoothDeviceList list;
    for (const DeviceEntry& entry : entries)
        list.push_back(std::make_shared<SimDevice>(entry));
    return list;
}

} // namespace

class SimBluetoothSocket : public TBluetoothSocket {
public:
    SimBluetoothSocket(SimBluetoothManager& manager, std::shared_ptr<TBluetoothDevice> device)
        : manager_(manager), device_(std::move(device)) {}
    ~SimBluetoothSocket() override { Close(); }

    void Connect() override {
        // A null device, or one not made by this file, fails the cast and is refused like a
        // switched-off controller.
        const auto* device = dynamic_cast<const SimDevice*>(device_.get());
        if (!device || !device->Reachable())
            throw EBluetoothError("The controller is switched off or out of range");
        board_ = std::make_shared<ControllerSimulator>();
        // The setup hook runs before Start, so pacing, faults and motion are in place before the
        // board reads its first request.
        if (manager_.setup_)
            manager_.setup_(*board_);
        board_->Start();
        // Taking the client socket leaves -1 in the simulator, so the link is the only holder of
        // the panel's end.
        link_ = std::make_unique<TFdLink>(board_->TakeClientSocket());
        manager_.last_ = board_;
    }
    bool Connected() const override { return link_ && link_->Open(); }
    void SendData(const TBytes& data, int waitMs) override {
        if (!link_)
            throw EBluetoothError("Socket is not connected");
        link_->Send(data, waitMs);
    }
    TBytes ReceiveData(int waitMs) override {
        if (!link_)
            throw EBluetoothError("Socket is not connected");
        return link_->Receive(waitMs);
    }
    // Closes only the link; the board keeps running until the socket is destroyed or connects
    // again.
    void Close() override {
        if (link_)
            link_->Close();
    }

private:
    SimBluetoothManager& manager_;
    std::shared_ptr<TBluetoothDevice> device_;
    std::shared_ptr<ControllerSimulator> board_;
    std::unique_ptr<TFdLink> link_;
};

SimBluetoothManager::SimBluetoothManager(std::vector<DeviceEntry> paired)
    : paired_(MakeDevices(paired)) {}

TBluetoothDeviceList SimBluetoothManager::PairedDevices() {
    if (!adapterPresent_)
        throw EBluetoothError("No Bluetooth adapter found");
    return paired_;
}

std::unique_ptr<TBluetoothSocket>
SimBluetoothManager::CreateClientSocket(const std::shared_ptr<TBluetoothDevice>& device,
                                        const std::string& uuid, bool secure) {
    lastSecure_ = secure;
    lastUuid_ = uuid;
    // A null device still gets a socket with an empty recorded address; its Connect then throws.
    lastAddress_ = device ? device->Address() : std::string();
    return std::make_unique<SimBluetoothSocket>(*this, device);
}

// Every paired entry with exactly this address changes, duplicates included, and only later
// connects see it.
void SimBluetoothManager::SetReachable(const std::string& address, bool reachable) {
    for (const auto& device : paired_)
        if (device->Address() == address)
            static_cast<SimDevice&>(*device).SetReachable(reachable);
}

void SimBluetoothManager::FinishDiscovery(const std::vector<DeviceEntry>& found) {
    discovered_ = MakeDevices(found);
    if (onDiscoveryEnd_)
        onDiscoveryEnd_(discovered_);
}

} // namespace sim
