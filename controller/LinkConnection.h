#pragma once
// The Bluetooth link to the controller: the device lookup among the paired devices, opening and
// closing the serial-port link, and the wish for a link with its reconnection policy.
//
// A link the operator's connect brought up is wanted until the operator disconnects, the
// controller jumps into its boot loader, or the panel ends. A wanted link that drops is
// reconnected in the background after 1, 2, 4, then every 8 s, each attempt running the whole
// start-up sequence; failures go to the debug pane and the link health, never to boxes. Link-up
// and link-down are told to the owner with their cause (operator, automatic, boot loader).

#include "Bluetooth.h"
#include "LinkHealth.h"
#include "Panes.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QTimer;

class TLinkConnection : public QObject {
public:
    using TLine = std::function<void(const std::string& line)>;

    TLinkConnection(TBluetoothManager& manager, TLinkHealth& health, QObject* owner = nullptr);
    // Closes the link.
    ~TLinkConnection() override;

    // --- the owner's attachments ------------------------------------------------------------
    void SetDebug(TLine debug) { FDebug = std::move(debug); }
    // A message for the operator (a box); automatic attempts send theirs to the debug pane.
    void SetMessages(TLine show) { FShow = std::move(show); }
    // Runs once the link is open, before it counts as up: the start-up requests.
    void SetStartUp(std::function<void()> startUp) { FStartUp = std::move(startUp); }
    // Link up and down, with the cause (DRO_LINK_BY_OPERATOR, _AUTOMATIC, _BOOT_LOADER).
    void SetOnUp(std::function<void(int cause)> handler) { FOnUp = std::move(handler); }
    void SetOnDown(std::function<void(int cause)> handler) { FOnDown = std::move(handler); }
    // After each change of the health this class makes (up, lost, attempts, not connected).
    void SetOnHealthChanged(std::function<void()> handler) { FOnHealth = std::move(handler); }
    // Runs pending user-interface events once before the blocking connect, so the window shows
    // "Connecting:". Default: Qt's event loop without user input.
    void SetProcessEvents(std::function<void()> process) { FProcessEvents = std::move(process); }

    // --- lookup -----------------------------------------------------------------------------
    // Fills the list with the paired devices and selects the last one named `name`, or among
    // those the one at `address`; -1 when none. No adapter: the two "Info" messages.
    void ListDevices(TDeviceListControl& list, const std::string& name, const std::string& address);
    // The paired device named `name` (the one at `address` among several, else the first),
    // then the discovered ones; none: "nichts gefunden".
    std::shared_ptr<TBluetoothDevice> FindDevice(const std::string& name,
                                                 const std::string& address);
    void DiscoveryEnd(const TBluetoothDeviceList& devices);

    // --- the link ---------------------------------------------------------------------------
    // The operator's connect (and start-up's): a link is wanted from now on if it comes up.
    int Connect(const std::string& name, const std::string& address, bool secure);
    // The link closed by the operator or for the boot loader: no link is wanted, a
    // reconnection under way stops. The owner hears of it in every case.
    int Disconnect(int cause);
    // The controller leaves for its boot loader: its link is no loss to repair.
    void EndWish();
    // A tick found the link closed: lost if it was wanted.
    void CheckLost();
    bool Connected() const;
    TBluetoothSocket* Socket() const { return FSocket.get(); }

    void SetAutoReconnect(bool on);
    bool AutoReconnect() const { return FAutoReconnect; }
    QTimer& ReconnectTimer() const { return *FReconnectTimer; }
    void StopReconnecting();

private:
    int Open(const std::string& name, const std::string& address, bool secure, bool automatic);
    void Lost();
    void ScheduleReconnect(int attempt, std::string reason);
    void ReconnectAttempt();
    void Close();
    void Say(const std::string& text);
    void HealthChanged();

    TBluetoothManager& FManager;
    TLinkHealth& FHealth;
    TBluetoothDeviceList FDiscovered;
    std::shared_ptr<TBluetoothDevice> FDevice;
    std::unique_ptr<TBluetoothSocket> FSocket;
    QTimer* FReconnectTimer; // single shot, owned through QObject parenthood
    bool FAutoReconnect = true;
    bool FWanted = false;  // a link came up and nobody has ended the wish for it
    bool FOpening = false; // a link is being opened: the old one is not lost, it is replaced
    bool FQuiet = false;   // messages go to the debug pane (automatic attempts)
    int FAttempt = 0;
    std::string FLinkName, FLinkAddress; // of the last link that came up
    bool FLinkSecure = true;
    std::string FLastError;

    TLine FDebug, FShow;
    std::function<void()> FStartUp, FOnHealth, FProcessEvents;
    std::function<void(int)> FOnUp, FOnDown;
};
