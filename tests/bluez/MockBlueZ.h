#pragma once
// A private D-Bus bus with the project's BlueZ mock on it, and a Unix socket where simulated
// controller boards answer the links the mock hands over. Everything is started by the
// constructor and stopped by the destructor; the child processes also die with the test.

#include "../axis/TempFolder.h"
#include "ControllerSimulator.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

class PrivateBus;

// Accepts connections on a Unix socket and serves each with a fresh simulated board.
class BoardServer {
public:
    explicit BoardServer(std::string path);
    ~BoardServer();
    const std::string& Path() const { return path_; }
    std::size_t Count() const;
    std::shared_ptr<sim::ControllerSimulator> Latest() const;

private:
    void Accept();
    std::string path_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<sim::ControllerSimulator>> boards_;
};

class MockBlueZ {
public:
    MockBlueZ();
    ~MockBlueZ();

    // The panel's connection to the private bus (stands in for the system bus).
    QDBusConnection& Bus() { return *bus_; }
    const std::string& Address() const { return address_; }
    BoardServer& Boards() { return *boards_; }

    // A call on org.bluez "/" (the mock's own interfaces); fails the test on an error reply.
    QDBusMessage Mock(const QString& method, const QVariantList& arguments = {},
                      const QString& interface = QStringLiteral("org.bluez.Mock"));
    // Adapter hci0 and the given device; returns the device's object path.
    QString AddDevice(const QString& address, const QString& name, bool paired);
    void SetPowered(bool on);

    // Stops the mock (BlueZ gone) while the bus stays.
    void StopBlueZ();
    // bluetoothd restarting: a fresh mock under a new owner, knowing nothing of profiles or
    // links, with adapter hci0 and the given device added again.
    void RestartBlueZ(const QString& address, const QString& name);

private:
    void StartBlueZ();

    TempFolder folder_;
    std::string log_;
    std::unique_ptr<PrivateBus> daemon_;
    std::string address_;
    pid_t mock_ = -1;
    std::unique_ptr<QDBusConnection> bus_;
    std::unique_ptr<BoardServer> boards_;
    bool adapterAdded_ = false;
};
