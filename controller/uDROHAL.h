#pragma once
// The controller link in one include.

#include "Bluetooth.h"
#include "ControllerTypes.h"
#include "Crc8.h"
#include "DROController.h"
#include "FdLink.h"
#include "Panes.h"
#include "Transport.h"
#include "WireRecords.h"
