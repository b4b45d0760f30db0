/*
 * Wires the connection page's device list, buttons and reconnect switch to the controller intents,
 * each handler run through the host's guard so that a raised error is reported instead of leaving
 * the signal. The page only sends requests; the host pushes state back through ShowConnected,
 * ShowAutoReconnect and SelectConfiguredDevice, and the latter two block the widget's signals so
 * that a shown state is not taken for the operator's choice.
 */
#include "ConnectionPage.h"

#include "ControllerIntents.h"
#include "PageHost.h"
#include "WidgetAdapters.h"

#include <QSignalBlocker>

TConnectionPage::TConnectionPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabConnection"), QStringLiteral("Connection details"), parent),
      FHost(host) {
    ui.setupUi(Content());
    // The page's actions stay in view in the bar at the bottom.
    for (QPushButton* action :
         {ui.btnSearchDevices, ui.btnConnect, ui.btnDisconnect, ui.btnController})
        AddAction(action);
    // Only the buttons in the action bar stay visible; their describing labels are hidden.
    for (QLabel* itemLabel :
         {ui.lblSearchDevices, ui.lblConnect, ui.lblDisconnect, ui.lblController})
        itemLabel->hide();
    // The combo box takes the visible label's text as its accessible name.
    ui.cbDevices->setAccessibleName(ui.lblDevices->text());
    connect(ui.btnSearchDevices, &QPushButton::clicked, this,
            host.Guarded([this] { KnownDevicesClick(); }));
    connect(ui.cbDevices, &QComboBox::currentIndexChanged, this,
            host.Guarded([this] { cbDevicesChange(); }));
    connect(ui.btnConnect, &QPushButton::clicked, this,
            host.Guarded([this] { btnConnectClick(); }));
    connect(ui.btnDisconnect, &QPushButton::clicked, this,
            host.Guarded([this] { btnDisconnectClick(); }));
    connect(ui.btnController, &QPushButton::clicked, this,
            host.Guarded([this] { tabConnectionClick(); }));
    connect(ui.swReconnect, &QCheckBox::clicked, this, host.Guarded([this] {
        FHost.Intents().SetAutoReconnect(ui.swReconnect->isChecked());
    }));
}

void TConnectionPage::KnownDevicesClick() {
    // Filling the list is not the operator's choice: it must not change BTDeviceName.
    const QSignalBlocker blocker(ui.cbDevices);
    TComboDeviceList list(ui.cbDevices);
    FHost.Intents().ListDevices(list);
}

void TConnectionPage::SelectConfiguredDevice(const std::string& name, const std::string& address) {
    // Every matching entry is selected in turn, so with duplicate name and address the last one
    // stays current; an empty address selects nothing.
    for (int i = 0; i < ui.cbDevices->count(); ++i)
        if (!address.empty() && ui.cbDevices->itemText(i).toStdString() == name &&
            ui.cbDevices->itemData(i).toString().toStdString() == address) {
            const QSignalBlocker blocker(ui.cbDevices);
            ui.cbDevices->setCurrentIndex(i);
        }
}

void TConnectionPage::cbDevicesChange() {
    // An empty list or no current entry (index -1) sends no choice; the address travels as the
    // entry's item data.
    if (ui.cbDevices->count() > 0 && ui.cbDevices->currentIndex() >= 0)
        FHost.Intents().ChooseDevice(ui.cbDevices->currentText().toStdString(),
                                     ui.cbDevices->currentData().toString().toStdString());
}

void TConnectionPage::btnConnectClick() {
    // The link up brings the rest (version check, poll, colours): the window does it for every
    // link that comes up, whoever asked.
    if (ui.cbDevices->currentIndex() >= 0) {
        FHost.Intents().Connect(ui.cbDevices->currentText().toStdString(),
                                ui.cbDevices->currentData().toString().toStdString());
        FHost.UpdateConnectionButtons();
    }
    FHost.StartPositionMonitor();
}

void TConnectionPage::ShowConnected(bool connected) {
    ui.btnConnect->setEnabled(!connected);
    ui.btnDisconnect->setEnabled(connected);
}

void TConnectionPage::ShowAutoReconnect(bool on) {
    // No signal leaves the switch while the stored setting is shown.
    const QSignalBlocker blocker(ui.swReconnect);
    ui.swReconnect->setChecked(on);
}

void TConnectionPage::tabConnectionClick() {
    FHost.UpdateConnectionButtons();
    // The target page is found by its object name.
    FHost.ShowPage(QStringLiteral("tabDeviceInformation"));
}

void TConnectionPage::btnDisconnectClick() {
    FHost.Intents().Disconnect(); // the window brings everything down with the link
}

void TConnectionPage::ShowConnectCaption() {
    ui.btnConnect->setText(QStringLiteral("Connect"));
}
