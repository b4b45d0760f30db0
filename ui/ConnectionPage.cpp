#include "ConnectionPage.h"

#include "DROMainForm.h"
#include "WidgetAdapters.h"

#include <QSignalBlocker>
#include <QTimer>

TConnectionPage::TConnectionPage(TmDROMainForm& form, QWidget* parent)
    : TPage(QStringLiteral("tabConnection"), QStringLiteral("Connection details"), parent),
      FForm(form) {
    ui.setupUi(Content());
    connect(ui.btnSearchDevices, &QPushButton::clicked, this,
            form.Guarded([this] { KnownDevicesClick(); }));
    connect(ui.cbDevices, &QComboBox::currentIndexChanged, this,
            form.Guarded([this] { cbDevicesChange(); }));
    connect(ui.btnConnect, &QPushButton::clicked, this,
            form.Guarded([this] { btnConnectClick(); }));
    connect(ui.btnDisconnect, &QPushButton::clicked, this,
            form.Guarded([this] { btnDisconnectClick(); }));
}

void TConnectionPage::KnownDevicesClick() {
    // Filling the list is not the operator's choice: it must not change BTDeviceName.
    const QSignalBlocker blocker(ui.cbDevices);
    TComboDeviceList list(ui.cbDevices);
    FForm.DROController().GetKnownDevices(list);
}

void TConnectionPage::cbDevicesChange() {
    if (ui.cbDevices->count() > 0 && ui.cbDevices->currentIndex() >= 0)
        FForm.DROController().SetBTDeviceName(ui.cbDevices->currentText().toStdString());
}

void TConnectionPage::btnConnectClick() {
    if (ui.cbDevices->currentIndex() >= 0) {
        TDeviceInfo dc;
        const int r =
            FForm.DROController().Connect(ui.cbDevices->currentText().toStdString(), true, dc);
        if (r == DRO_SUCCESS) {
            FForm.CheckCompatibility();
            FForm.DROController().mDROTimer().start();
            SetTextColor(FForm.mAxisItem[0].Divider, cColorGreen);
        }
        FForm.UpdateConnectionButtons();
    }
    FForm.mTMRBuzzer->start();
}

void TConnectionPage::btnDisconnectClick() {
    FForm.Disconnect();
}
