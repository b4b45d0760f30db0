/*
 * Always the BlueZ manager on the system bus.
 */
#include "PlatformBluetooth.h"

#include "BlueZManager.h"

std::unique_ptr<TBluetoothManager> CreatePlatformBluetoothManager() {
    return std::make_unique<TBlueZManager>();
}
