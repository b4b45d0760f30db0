#pragma once
// The Bluetooth back end of the platform the program runs on: BlueZ on Linux. The simulated
// adapter of sim/ is chosen instead for the demo and the tests.

#include "Bluetooth.h"

#include <memory>

std::unique_ptr<TBluetoothManager> CreatePlatformBluetoothManager();
