/*
 * Test doubles for the window's text pane, message boxes and device list: each keeps what the
 * controller link hands it in public vectors so tests can check the lines, messages and devices
 * afterwards.
 */
#pragma once
// Stand-ins for what the window gives the controller link.

#include "Panes.h"

#include <string>
#include <vector>

struct FakePane : TTextPane {
    int LineCount() const override { return static_cast<int>(lines.size()); }
    void AppendLine(const std::string& line) override { lines.push_back(line); }
    // The index must name an existing line.
    void DeleteLine(int index) override { lines.erase(lines.begin() + index); }
    std::vector<std::string> lines;
};

struct FakeMessages : TUserMessages {
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

struct FakeDeviceList : TDeviceListControl {
    // Resets selection to -1, the same as the initial value.
    void Clear() override {
        items.clear();
        addresses.clear();
        selected = -1;
    }
    void AddItem(const std::string& name, const std::string& address) override {
        // Names and addresses grow together, so the same index pairs a device's name with its
        // address.
        items.push_back(name);
        addresses.push_back(address);
    }
    void SetSelectedIndex(int index) override { selected = index; }
    std::vector<std::string> items, addresses;
    int selected = -1;
};
