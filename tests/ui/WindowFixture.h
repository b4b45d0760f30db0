#pragma once
// A main window over the simulated adapter, its settings in a temporary folder, and its
// message boxes answered at once and recorded.

#include "../axis/TempFolder.h"
#include "DROMainForm.h"
#include "MainPage.h"
#include "SimBluetooth.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class WindowTest : public testing::Test {
protected:
    explicit WindowTest(std::vector<sim::DeviceEntry> paired = {{"MIRVO_DRO", "98:D3:31:F0:0D:01"}})
        : manager(std::move(paired)) {}

    void Create() {
        TmDROMainForm::TOptions options;
        options.documentsFolder = folder.path();
        options.showMessage = [this](const QString& text) {
            messages.push_back(text.toStdString());
            if (duringMessage)
                duringMessage();
        };
        form = std::make_unique<TmDROMainForm>(manager, options);
    }
    TDROController& Link() { return form->DROController(); }
    std::shared_ptr<sim::ControllerSimulator> Board() const { return manager.LastController(); }
    // Sets something on the board, then runs one poll (as the poll timer would).
    void Poll(const std::function<void(sim::Board&, double)>& change = {}) {
        if (change)
            Board()->WithBoard([&](sim::Board& b, double now) {
                change(b, now);
                return 0;
            });
        Link().DROTimer();
    }
    QString Text(QWidget* w) const { return static_cast<QPushButton*>(w)->text(); }

    TempFolder folder;
    sim::SimBluetoothManager manager;
    std::vector<std::string> messages;
    std::function<void()> duringMessage;
    std::unique_ptr<TmDROMainForm> form;
};
