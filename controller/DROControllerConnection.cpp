/*
 * Implements device lookup, the operator's connect and disconnect, and the connect sequence that
 * automatic reconnection shares. Connect stops any pending reconnection and runs ConnectLink. On
 * failure it drops the wish for a link and marks the health as not connected, then it always
 * notifies. ConnectLink finds the device, replaces the socket, connects, sends the start-up
 * requests, remembers the device name and security for later attempts, and reports the cause.
 * Disconnect clears the wish, stops the timers and closes the socket.
 */
#include "DROController.h"

#include "AxisConstants.h"
#include "Transport.h"

#include <QTimer>

#include <utility>

// Selection example: paired devices A@1, A@2 and A@3, name A, chosen address 2, select index 1,
// because finding the chosen device stops later matches. With no address chosen, index 2 (the last
// match) is selected. If the manager throws, items added so far stay in the list and two messages
// are shown.
void TDROController::GetKnownDevices(TDeviceListControl& CBDevices) {
    CBDevices.Clear();
    int index = -1;
    try {
        PairedDevices = Manager.PairedDevices();
        bool chosen = false;
        for (std::size_t i = 0; i < PairedDevices.size(); ++i) {
            const std::string name = PairedDevices[i]->DeviceName();
            const std::string address = PairedDevices[i]->Address();
            CBDevices.AddItem(name, address);
            if (name != mLink.BTDeviceName || chosen)
                continue;
            index = static_cast<int>(i); // the last match wins, unless the operator chose one
            chosen = !mDeviceAddress.empty() && address == mDeviceAddress;
        }
        CBDevices.SetSelectedIndex(index); // -1: nothing, as the list would select its first
    } catch (const std::exception& e) {
        ShowMessage(std::string("Info: ") + e.what());
        ShowMessage("Switch on your bluetooth adapter");
    }
}

// Lookup order: the chosen address among paired devices of that name, then the first paired device
// of the name, then a recently discovered device of the name. Discovered devices are searched only
// when some device is paired.
std::shared_ptr<TBluetoothDevice> TDROController::FindBTDevice(const std::string& Device) {
    const TBluetoothDeviceList paired = Manager.PairedDevices();
    if (!paired.empty()) {
        std::shared_ptr<TBluetoothDevice> first;
        for (const auto& device : paired) {
            if (device->DeviceName() != Device)
                continue;
            if (!mDeviceAddress.empty() && device->Address() == mDeviceAddress)
                return device; // the one the operator chose among several of that name
            if (!first)
                first = device;
        }
        if (first)
            return first;
        for (const auto& device : Manager.LastDiscoveredDevices())
            if (device->DeviceName() == Device)
                return device;
    }
    // Connect hands this text to the link health as the reason.
    mLastConnectError = "\"" + Device + "\" is not among the paired devices";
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
    // The operator's choice replaces a reconnection under way.
    mReconnectTimer->stop();
    // false means the operator's cause, and messages may appear in boxes.
    const int result = ConnectLink(DeviceName, Secure, DC, false);
    if (result != DRO_SUCCESS) {
        // A failed operator connect leaves no link wanted.
        mWantLink = false;
        mHealth.NotConnected(mLastConnectError);
    }
    NotifyLinkState();
    return result;
}

int TDROController::ConnectLink(const std::string& DeviceName, bool Secure, TDeviceInfo& DC,
                                bool reconnection) {
    // An automatic attempt must not bury the screen under boxes: its messages go to the pane.
    const bool quietBefore = std::exchange(mQuiet, reconnection);
    // Restores mQuiet on every return and on exceptions, so a reconnection's quiet mode never
    // carries over to the operator's next connect.
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{mQuiet, quietBefore};
    mLastConnectError.clear();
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
        mLastConnectError = e.what();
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
        // The results of the start-up requests are ignored; only an exception aborts. A refused
        // GetDeviceInfo still ends connected.
        GetDeviceInfo(DC);
        for (std::uint8_t axis = 0; axis < MAX_AXES; ++axis) {
            TDROAxis& a = *mAxis[axis];
            SetParams(axis, a.Params());
            SetDividerIndex(axis, a.mGetCurrentDividerIndex());
            SetBuzzerState(axis, a.mGetFlags() & flBUZZER_ENABLED);
        }
        // The device name and Secure are kept so that a reconnection repeats the same connect;
        // clearing mProbeSent starts health probing afresh.
        mWantLink = true;
        mLinkDeviceName = DeviceName;
        mLinkSecure = Secure;
        mProbeSent = false;
        mHealth.Connected(TickCountMs(), reconnection);
        if (mOnDROConnected)
            mOnDROConnected(*this, reconnection ? DRO_LINK_AUTOMATIC : DRO_LINK_BY_OPERATOR);
        return DRO_SUCCESS;
    } catch (const std::exception& e) {
        mLastConnectError = e.what();
        AddDebug(std::string("Connection failed: ") + e.what()); // the reason, for the operator
        ShowMessage("Connection failed, socket might be closed or not available");
        return DRO_ERR_NOT_ACCEPTED;
    }
}

// The state becomes not connected and is notified even without a socket. In that case
// DRO_ERR_NOT_ACCEPTED is returned and no disconnected handler runs.
int TDROController::Disconnect() {
    mWantLink = false;
    mReconnectTimer->stop();
    mHealth.NotConnected("disconnected");
    NotifyLinkState();
    if (!LSocket)
        return DRO_ERR_NOT_ACCEPTED;
    try {
        // The poll stops before the socket closes, so no poll request goes out on a closing link.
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
