/*
 * Owns the Bluetooth socket to the controller and the wish to keep it up. Connect and the
 * single-shot reconnect timer both go through Open, which finds the device, replaces any old
 * socket and connects. Open then runs the owner's start-up, and only after that marks the link
 * wanted and reports it up; automatic attempts send their messages to the debug pane. CheckLost,
 * called from a tick, turns a closed wanted socket into Lost, which reports the link down and may
 * schedule a reconnection, while Disconnect and EndWish end the wish. The shared TLinkHealth
 * records each step, and the owner hears of changes through the health callback.
 */
#include "LinkConnection.h"

#include "ControllerTypes.h"
#include "Transport.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

TLinkConnection::TLinkConnection(TBluetoothManager& manager, TLinkHealth& health, QObject* owner)
    : QObject(owner), FManager(manager), FHealth(health), FReconnectTimer(new QTimer(this)) {
    FManager.SetOnDiscoveryEnd([this](const TBluetoothDeviceList& list) { DiscoveryEnd(list); });
    FReconnectTimer->setSingleShot(true);
    // Exceptions from an attempt end here, logged, and never leave the timer's slot into Qt's
    // event loop.
    QObject::connect(FReconnectTimer, &QTimer::timeout, this, [this] {
        try {
            ReconnectAttempt();
        } catch (const std::exception& e) {
            if (FDebug)
                FDebug(std::string("Reconnect: ") + e.what());
        }
    });
    FProcessEvents = [] {
        // Without a QCoreApplication there is no event loop to run, so the step is skipped.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

TLinkConnection::~TLinkConnection() {
    FReconnectTimer->stop();
    FWanted = false;
    Close();
    // The manager is held by reference beyond this object, so its discovery callback must stop
    // pointing here.
    FManager.SetOnDiscoveryEnd(nullptr);
}

void TLinkConnection::Say(const std::string& text) {
    // Open sets FQuiet for automatic attempts; their messages go to the debug pane, or nowhere if
    // none is attached.
    if (FQuiet) {
        if (FDebug)
            FDebug(text); // an automatic attempt: one box per attempt would bury the screen
        return;
    }
    if (FShow)
        FShow(text);
}

void TLinkConnection::HealthChanged() {
    if (FOnHealth)
        FOnHealth();
}

void TLinkConnection::ListDevices(TDeviceListControl& list, const std::string& name,
                                  const std::string& address) {
    list.Clear();
    int index = -1;
    try {
        const TBluetoothDeviceList paired = FManager.PairedDevices();
        bool chosen = false;
        for (std::size_t i = 0; i < paired.size(); ++i) {
            const std::string deviceName = paired[i]->DeviceName();
            const std::string deviceAddress = paired[i]->Address();
            list.AddItem(deviceName, deviceAddress);
            // Example with paired A@1, B@2, A@3 and name A: with no address the index ends at 2,
            // the last A. With address 1 it stays at 0, because chosen then skips every later A.
            if (deviceName != name || chosen)
                continue;
            index = static_cast<int>(i); // the last match wins, unless the operator chose one
            chosen = !address.empty() && deviceAddress == address;
        }
        list.SetSelectedIndex(index); // -1: nothing, as the list would select its first
    } catch (const std::exception& e) {
        Say(std::string("Info: ") + e.what());
        Say("Switch on your bluetooth adapter");
    }
}

std::shared_ptr<TBluetoothDevice> TLinkConnection::FindDevice(const std::string& name,
                                                              const std::string& address) {
    const TBluetoothDeviceList paired = FManager.PairedDevices();
    // With no paired device at all, the discovered ones are not searched either.
    if (!paired.empty()) {
        std::shared_ptr<TBluetoothDevice> first;
        for (const auto& device : paired) {
            if (device->DeviceName() != name)
                continue;
            if (!address.empty() && device->Address() == address)
                return device; // the one the operator chose among several of that name
            if (!first)
                first = device;
        }
        if (first)
            return first;
        // The discovered devices come from the manager's last discovery, not from FDiscovered.
        for (const auto& device : FManager.LastDiscoveredDevices())
            if (device->DeviceName() == name)
                return device;
    }
    // FLastError is left for Connect and the reconnect timer to report as the reason.
    FLastError = "\"" + name + "\" is not among the paired devices";
    Say("nichts gefunden");
    return nullptr;
}

void TLinkConnection::DiscoveryEnd(const TBluetoothDeviceList& devices) {
    FDiscovered = devices;
    if (FDebug)
        for (const auto& device : FDiscovered)
            FDebug(device->Address() + ": " + device->DeviceName());
}

bool TLinkConnection::Connected() const {
    return FSocket && FSocket->Connected();
}

int TLinkConnection::Connect(const std::string& name, const std::string& address, bool secure) {
    // The operator's choice replaces a reconnection under way.
    FReconnectTimer->stop();
    const int result = Open(name, address, secure, false);
    // Only a failed operator connect ends the wish here; on success Open has already set FWanted.
    if (result != DRO_SUCCESS) {
        FWanted = false;
        FHealth.NotConnected(FLastError);
    }
    HealthChanged();
    return result;
}

int TLinkConnection::Open(const std::string& name, const std::string& address, bool secure,
                          bool automatic) {
    // std::exchange stores automatic and keeps the old value, which TRestore puts back on every
    // return.
    const bool quietBefore = std::exchange(FQuiet, automatic);
    struct TRestore {
        bool& flag;
        bool value;
        ~TRestore() { flag = value; }
    } restore{FQuiet, quietBefore};
    const auto debug = [this](const std::string& line) {
        if (FDebug)
            FDebug(line);
    };
    FLastError.clear();
    // A poll running during the events below must not take the new, still closed socket for
    // a lost link.
    struct TOpening {
        bool& flag;
        ~TOpening() { flag = false; }
    } opening{FOpening = true};
    try {
        FDevice = FindDevice(name, address);
        if (!FDevice)
            return DRO_ERR_NOT_ACCEPTED;
        // Close runs only after the device is found, so a failed lookup leaves the current socket
        // in place.
        Close(); // a socket left from an earlier attempt goes before it is replaced
        FSocket = FManager.CreateClientSocket(FDevice, cSerialPortServiceUUID, secure);
    } catch (const std::exception& e) {
        // No adapter, adapter off, BlueZ gone: the link stays down and the operator is told.
        FLastError = e.what();
        debug(std::string("Connection failed: ") + e.what());
        Say(std::string("Info: ") + e.what());
        return DRO_ERR_NOT_ACCEPTED;
    }
    try {
        debug("Connecting:");
        if (FProcessEvents)
            FProcessEvents();
        // The events processed above can run handlers that close the socket, so it is checked
        // again before connecting.
        if (!FSocket)
            throw std::runtime_error("the link was closed while it was being opened");
        FSocket->Connect();
        debug("DRO Connected");
        // The start-up runs before the link counts as wanted. If it throws, the catch below
        // reports a failed connection, and FWanted, the stored names and the health stay as they
        // were.
        if (FStartUp)
            FStartUp();
        FWanted = true;
        FLinkName = name;
        // The device's own address is stored, so reconnections pick the same device even when the
        // operator gave none.
        FLinkAddress = FDevice->Address();
        FLinkSecure = secure;
        FHealth.Connected(TickCountMs(), automatic);
        if (FOnUp)
            FOnUp(automatic ? DRO_LINK_AUTOMATIC : DRO_LINK_BY_OPERATOR);
        return DRO_SUCCESS;
    } catch (const std::exception& e) {
        FLastError = e.what();
        debug(std::string("Connection failed: ") + e.what()); // the reason, for the operator
        Say("Connection failed, socket might be closed or not available");
        return DRO_ERR_NOT_ACCEPTED;
    }
}

int TLinkConnection::Disconnect(int cause) {
    FWanted = false;
    FReconnectTimer->stop();
    // The health reads "not connected" even when no socket was open. The result is DRO_SUCCESS
    // only when a socket existed and closed without an exception.
    FHealth.NotConnected("disconnected");
    HealthChanged();
    int result = DRO_ERR_NOT_ACCEPTED;
    if (FSocket) {
        try {
            if (FDebug)
                FDebug("Close socket");
            FSocket->Close();
            if (FDebug)
                FDebug("Free socket");
            FSocket.reset();
            result = DRO_SUCCESS;
        } catch (const std::exception& e) {
            if (FDebug)
                FDebug(std::string("Disconnect Exception ") + e.what());
        }
    }
    // Whoever asked, the owner brings everything that follows the link down.
    if (FOnDown)
        FOnDown(cause);
    return result;
}

void TLinkConnection::EndWish() {
    // The socket stays open; only the wish and any scheduled reconnection end.
    FWanted = false;
    FReconnectTimer->stop();
}

void TLinkConnection::CheckLost() {
    // FOpening keeps a socket that Open is replacing from counting as lost.
    if (FSocket && FWanted && !FOpening)
        Lost(); // the peer closed, or the platform dropped the link
}

void TLinkConnection::Lost() {
    if (FDebug)
        FDebug("Link lost");
    FSocket->Close(); // a link the platform dropped is not asked to disconnect again
    FSocket.reset();
    FHealth.Lost();
    if (FOnDown)
        FOnDown(DRO_LINK_AUTOMATIC);
    // Without auto-reconnect or a wish for the link, the health stays Lost and nothing is
    // scheduled.
    if (FAutoReconnect && FWanted)
        ScheduleReconnect(1, std::string());
    HealthChanged();
}

void TLinkConnection::SetAutoReconnect(bool on) {
    FAutoReconnect = on;
    // Off stops a scheduled attempt and marks the health Lost. On starts from attempt 1 only with
    // a wanted link, no socket and no timer running.
    if (!on && FReconnectTimer->isActive()) {
        FReconnectTimer->stop();
        FHealth.Lost();
        HealthChanged();
    } else if (on && FWanted && !FSocket && !FReconnectTimer->isActive()) {
        ScheduleReconnect(1, std::string());
        HealthChanged();
    }
}

void TLinkConnection::StopReconnecting() {
    FReconnectTimer->stop();
}

void TLinkConnection::ScheduleReconnect(int attempt, std::string reason) {
    FAttempt = attempt;
    FHealth.Reconnecting(attempt, std::move(reason));
    // Attempt 1 waits 1 s, attempt 2 waits 2 s, attempt 3 waits 4 s, and any later one 8 s.
    FReconnectTimer->start(static_cast<int>(TLinkHealth::ReconnectPauseMs(attempt)));
}

void TLinkConnection::ReconnectAttempt() {
    // A link that came up meanwhile, or an ended wish, makes the timer's shot do nothing and
    // schedules nothing further.
    if (!FWanted || !FAutoReconnect || Connected())
        return;
    if (FDebug)
        FDebug("Reconnecting, attempt " + std::to_string(FAttempt));
    if (Open(FLinkName, FLinkAddress, FLinkSecure, true) != DRO_SUCCESS) {
        // A socket created by the failed attempt is closed, so the next attempt starts without
        // one.
        Close();
        if (FWanted) // an event handler may have ended the wish meanwhile
            ScheduleReconnect(FAttempt + 1, FLastError);
    }
    HealthChanged();
}

void TLinkConnection::Close() {
    if (FSocket) {
        FSocket->Close();
        FSocket.reset();
    }
}
