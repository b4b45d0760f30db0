#include "DROController.h"

#include "AxisConstants.h"

#include <QTimer>

void TDROController::GetKnownDevices(TDeviceListControl& CBDevices) {
    CBDevices.Clear();
    int index = -1;
    try {
        PairedDevices = Manager.PairedDevices();
        for (std::size_t i = 0; i < PairedDevices.size(); ++i) {
            const std::string name = PairedDevices[i]->DeviceName();
            CBDevices.AddItem(name);
            if (name == mLink.BTDeviceName)
                index = static_cast<int>(i); // the last match wins
        }
        CBDevices.SetSelectedIndex(index); // -1: nothing, as the list would select its first
    } catch (const std::exception& e) {
        ShowMessage(std::string("Info: ") + e.what());
        ShowMessage("Switch on your bluetooth adapter");
    }
}

std::shared_ptr<TBluetoothDevice> TDROController::FindBTDevice(const std::string& Device) {
    const TBluetoothDeviceList paired = Manager.PairedDevices();
    if (!paired.empty()) {
        for (const auto& device : paired)
            if (device->DeviceName() == Device)
                return device;
        for (const auto& device : Manager.LastDiscoveredDevices())
            if (device->DeviceName() == Device)
                return device;
    }
    ShowMessage("nichts gefunden");
    return nullptr;
}

bool TDROController::DeviceFound() {
    return FindBTDevice(mLink.BTDeviceName) != nullptr;
}

void TDROController::DiscoveryEnd(const TBluetoothDeviceList& ADeviceList) {
    DiscoveredDevices = ADeviceList;
    for (const auto& device : DiscoveredDevices)
        AddDebug(device->Address() + ": " + device->DeviceName());
}

int TDROController::Connect(const std::string& DeviceName, bool Secure, TDeviceInfo& DC) {
    try {
        LDevice = FindBTDevice(DeviceName);
        if (!LDevice)
            return DRO_ERR_NOT_ACCEPTED;
        // A socket left from an earlier attempt is closed before it is replaced.
        if (LSocket)
            LSocket->Close();
        LSocket = Manager.CreateClientSocket(LDevice, TestServiceClass_UUID, Secure);
    } catch (const std::exception& e) {
        // No adapter, adapter off, BlueZ gone: the link stays down and the operator is told.
        AddDebug(std::string("Connection failed: ") + e.what());
        ShowMessage(std::string("Info: ") + e.what());
        return DRO_ERR_NOT_ACCEPTED;
    }
    try {
        AddDebug("Connecting:");
        if (mProcessEvents)
            mProcessEvents();
        LSocket->Connect();
        AddDebug("DRO Connected");
        GetDeviceInfo(DC);
        for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
            TDROAxis& a = *mAxis[axis];
            SetParams(axis, a.Params());
            SetDividerIndex(axis, a.mGetCurrentDividerIndex());
            SetBuzzerState(axis, a.mGetFlags() & flBUZZER_ENABLED);
        }
        if (mOnDROConnected)
            mOnDROConnected(*this, 0);
        return DRO_SUCCESS;
    } catch (const std::exception& e) {
        AddDebug(std::string("Connection failed: ") + e.what()); // the reason, for the operator
        ShowMessage("Connection failed, socket might be closed or not available");
        return DRO_ERR_NOT_ACCEPTED;
    }
}

int TDROController::Disconnect() {
    if (!LSocket)
        return DRO_ERR_NOT_ACCEPTED;
    try {
        mTimer->stop();
        AddDebug("Close socket");
        LSocket->Close();
        AddDebug("Free socket");
        LSocket.reset();
        if (mOnDRODisconnected)
            mOnDRODisconnected(*this, 0);
        return DRO_SUCCESS;
    } catch (const std::exception& e) {
        AddDebug(std::string("Disconnect Exception ") + e.what());
        return DRO_ERR_NOT_ACCEPTED;
    }
}
