#pragma once
// The Linux back end of the Bluetooth interface: BlueZ on the system D-Bus.
//  - Paired devices come from BlueZ's object manager, sorted by object path, named by their
//    Alias (the name the user sees, and may set, in BlueZ's tools). The program runs no
//    discovery, so it has no discovered devices: unpaired devices BlueZ merely cached are
//    never offered (a look-alike of the controller's name must not be connected).
//  - A client socket registers our serial-port profile (RequireAuthentication = secure) and
//    asks the device for it with ConnectProfile; BlueZ hands the RFCOMM link over as a file
//    descriptor to TBlueZProfile.
//  - No system bus, no BlueZ, or no powered adapter: EBluetoothError with the reason.

#include "Bluetooth.h"

#include <QDBusConnection>

#include <memory>

class QDBusServiceWatcher;
class TBlueZProfile;

class TBlueZManager : public TBluetoothManager {
public:
    explicit TBlueZManager(QDBusConnection bus = QDBusConnection::systemBus());
    ~TBlueZManager() override;

    TBluetoothDeviceList PairedDevices() override;
    TBluetoothDeviceList LastDiscoveredDevices() override;
    std::unique_ptr<TBluetoothSocket>
    CreateClientSocket(const std::shared_ptr<TBluetoothDevice>& device, const std::string& uuid,
                       bool secure) override;
    void SetOnDiscoveryEnd(TDiscoveryEnd handler) override { FOnDiscoveryEnd = std::move(handler); }

    // Registers our profile for `uuid` with the given security (again when it changed) and
    // returns the object that receives the connections.
    // BlueZ forgets the registration when it releases the profile or restarts; the next
    // connect registers it again.
    TBlueZProfile& Profile(const std::string& uuid, bool secure);
    TBlueZProfile* ExistingProfile() { return FProfile.get(); }
    QDBusConnection& Bus() { return FBus; }

private:
    TBluetoothDeviceList Devices(bool paired);
    void UnregisterProfile();

    QDBusConnection FBus;
    std::unique_ptr<TBlueZProfile> FProfile;
    std::string FProfileUuid;
    bool FProfileSecure = false;
    bool FProfileRegistered = false;
    TDiscoveryEnd FOnDiscoveryEnd;
    std::unique_ptr<QDBusServiceWatcher> FBlueZWatch; // bluetoothd restarting
};
