#pragma once
// The custom divider (slot 9) of the selected axis.

#include "Page.h"
#include "ui_CustomDividerPage.h"

class QListWidgetItem;
class TPageHost;

class TCustomDivEditPage : public TPage {
public:
    TCustomDivEditPage(TPageHost& host, QWidget* parent = nullptr);

    // The list item that shows the custom divider on the divider page.
    void SetCustomItem(QListWidgetItem* item) { FCustomItem = item; }
    // The value the editor opens with.
    void ShowValue(std::int64_t value);
    // Refuses anything but a number from 1 to 65535 (more would wrap); otherwise shows it in
    // the list, sends it (the link stores it first), and applies it at once when slot 9 is in
    // force.
    void btnSaveCustomDividerClick();

private:
    Ui::CustomDividerPage ui;
    TPageHost& FHost;
    QListWidgetItem* FCustomItem = nullptr;
};
