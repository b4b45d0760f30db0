#include "ConnectionPage.h"

#include "DROController.h"
#include "PageHost.h"
#include "WidgetAdapters.h"

#include <QSignalBlocker>
#include <QTimer>

TConnectionPage::TConnectionPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabConnection"), QStringLiteral("Connection details"), parent),
      FHost(host) {
    ui.setupUi(Content());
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
    connect(ui.swReconnect, &QCheckBox::clicked, this,
            host.Guarded([this] { FHost.Link().SetAutoReconnect(ui.swReconnect->isChecked()); }));
}

void TConnectionPage::KnownDevicesClick() {
    // Filling the list is not the operator's choice: it must not change BTDeviceName.
    const QSignalBlocker blocker(ui.cbDevices);
    TComboDeviceList list(ui.cbDevices);
    FHost.Link().GetKnownDevices(list);
}

void TConnectionPage::SelectConfiguredDevice() {
    const QString name = QString::fromStdString(FHost.Link().BTDeviceName());
    const QString address = QString::fromStdString(FHost.Link().BTDeviceAddress());
    for (int i = 0; i < ui.cbDevices->count(); ++i)
        if (!address.isEmpty() && ui.cbDevices->itemText(i) == name &&
            ui.cbDevices->itemData(i).toString() == address) {
            const QSignalBlocker blocker(ui.cbDevices);
            ui.cbDevices->setCurrentIndex(i);
        }
}

void TConnectionPage::cbDevicesChange() {
    if (ui.cbDevices->count() > 0 && ui.cbDevices->currentIndex() >= 0) {
        FHost.Link().SetBTDeviceName(ui.cbDevices->currentText().toStdString());
        FHost.Link().SetBTDeviceAddress(ui.cbDevices->currentData().toString().toStdString());
    }
}

void TConnectionPage::btnConnectClick() {
    if (ui.cbDevices->currentIndex() >= 0) {
        // the listed entry, also where several devices share its name
        FHost.Link().SetBTDeviceAddress(ui.cbDevices->currentData().toString().toStdString());
        TDeviceInfo dc;
        const int r = FHost.Link().Connect(ui.cbDevices->currentText().toStdString(), true, dc);
        if (r == DRO_SUCCESS) {
            FHost.CheckCompatibility();
            FHost.Link().mDROTimer().start();
            SetTextColor(FHost.Row(0).Divider, cColorGreen);
        }
        FHost.UpdateConnectionButtons();
    }
    FHost.StartPositionMonitor();
}

void TConnectionPage::tabConnectionClick() {
    FHost.UpdateConnectionButtons();
    FHost.ShowPage(QStringLiteral("tabDeviceInformation"));
}

void TConnectionPage::btnDisconnectClick() {
    FHost.Disconnect();
}
