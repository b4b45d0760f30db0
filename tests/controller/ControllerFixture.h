#pragma once
// A controller link over the simulated adapter, with its settings in a temporary folder and the
// window's panes and message boxes faked.

#include "../axis/TempFolder.h"
#include "DROController.h"
#include "Fakes.h"
#include "SimBluetooth.h"
#include "Transport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

class ControllerTest : public testing::Test {
protected:
    explicit ControllerTest(std::vector<sim::DeviceEntry> paired = {{"MIRVO_DRO",
                                                                     "98:D3:31:F0:0D:01"}})
        : manager(std::move(paired)) {
        ConnectionPending = false;
        Create();
    }

    void Create() {
        controller = std::make_unique<TDROController>(manager, folder.path());
        controller->SetDebugMemo(&debug);
        controller->SetUserMessages(&messages);
    }

    // Connects to the default device; the board's log then starts empty.
    void ConnectBoard() {
        TDeviceInfo dc;
        ASSERT_EQ(controller->Connect("MIRVO_DRO", true, dc), DRO_SUCCESS);
        Board()->ClearRequests();
        debug.lines.clear();
    }

    std::shared_ptr<sim::ControllerSimulator> Board() const { return manager.LastController(); }

    std::vector<TBytes> Sent() const {
        std::vector<TBytes> out;
        for (const auto& r : Board()->Requests())
            out.push_back(r.bytes);
        return out;
    }

    TempFolder folder;
    sim::SimBluetoothManager manager;
    FakePane debug;
    FakeMessages messages;
    std::unique_ptr<TDROController> controller;
};
