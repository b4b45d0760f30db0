#pragma once
// The settings list: group headers and the entries that open the other pages.

#include "Page.h"

#include <QCheckBox>
#include <QListWidget>

#include <functional>
#include <map>

class TSettingsListPage : public TPage {
public:
    explicit TSettingsListPage(QWidget* parent = nullptr);

    // Runs `handler` when the entry named `entry` (for example "lbiConnection") is clicked.
    void OnEntry(const QString& entry, std::function<void()> handler);
    // Clicks the entry, as the operator would.
    void ClickEntry(const QString& entry);
    // "Use controller buzzer": the stored preference shown, and the operator's changes.
    void ShowControllerBuzzer(bool on);
    void OnControllerBuzzer(std::function<void(bool on)> handler);

    QListWidget* lbSettings;
    QCheckBox* swControllerBuzzer;

private:
    std::map<QString, std::function<void()>> FHandlers;
};
