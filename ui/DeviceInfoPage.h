#pragma once
// The controller page: the controller's identity in five labels, the full report of identity,
// unique id and every axis's parameters in the pane, and the jump into the boot loader.

#include "Page.h"
#include "ui_DeviceInfoPage.h"

class TPageHost;

class TDeviceInfoPage : public TPage {
public:
    TDeviceInfoPage(TPageHost& host, QWidget* parent = nullptr);

    // The report: identity and version verdict, UID, and the parameters of each axis as the
    // controller holds them (they are copied into the axes). A failed identity request only
    // appends "Error on  transfer".
    void btnGetDeviceInfoClick();
    // The settings entry "Controller": a new report while the link is up, then the page.
    void lbiDeviceClick();
    // The controller jumps into its boot loader, and the link is closed at once.
    void btnJumpBootloaderClick();

    // The pane of the report, where the controller link writes during start-up too.
    QPlainTextEdit* ReportPane() const { return ui.meDeviceInfoDebug; }

private:
    Ui::DeviceInfoPage ui;
    void Append(const std::string& line);
    void AppendAxisBlock(int axis);

    TPageHost& FHost;
};
