/*
 * Test double for BlueZ. BoardServer listens on a Unix socket and, on a background thread, wraps
 * each accepted connection in a started ControllerSimulator. MockBlueZ starts a private bus, runs
 * python-dbusmock with the project's template as org.bluez on that bus, connects to the bus as the
 * panel, and tells the mock the board socket path so each link it hands over reaches a simulated
 * board. The order matters: the bus comes before the mock, and the mock before
 * SetControllerSocket.
 */
#include "MockBlueZ.h"

#include "ChildProcess.h"
#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// The path is copied into sun_path with snprintf, so an overlong path is cut short; a bind or
// listen failure throws, and the backlog is 4.
BoardServer::BoardServer(std::string path) : path_(std::move(path)) {
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0)
        throw std::runtime_error("cannot listen on " + path_);
    // The eventfd exists only to wake the accept thread for shutdown; the thread starts last, once
    // both descriptors exist.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread(&BoardServer::Accept, this);
}

// The write wakes poll so the thread returns; joining before the close keeps the thread from using
// closed descriptors.
BoardServer::~BoardServer() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_);
    std::lock_guard<std::mutex> lock(mutex_);
    boards_.clear();
}

void BoardServer::Accept() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // Returns on a poll error or when the wake descriptor is signalled; the wait has no
        // timeout.
        if (::poll(fds, 2, -1) < 0 || fds[1].revents)
            return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept is skipped and the loop polls again.
        if (fd < 0)
            continue;
        auto board = std::make_shared<sim::ControllerSimulator>(fd);
        // Each board is started before it is published, so Latest never returns a board that has
        // not been started.
        board->Start();
        std::lock_guard<std::mutex> lock(mutex_);
        boards_.push_back(std::move(board));
    }
}

std::size_t BoardServer::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boards_.size();
}

// Returns null until the first connection has been accepted.
std::shared_ptr<sim::ControllerSimulator> BoardServer::Latest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boards_.empty() ? nullptr : boards_.back();
}

MockBlueZ::MockBlueZ()
    : log_(folder_.file("services.log")), daemon_(std::make_unique<PrivateBus>(log_)),
      address_(daemon_->Address()) {
    // The connection is named panel-under-test so the destructor can drop it by name.
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
        QString::fromStdString(address_), QStringLiteral("panel-under-test")));
    if (!bus_->isConnected())
        throw std::runtime_error("cannot reach the private bus");
    StartBlueZ();
    boards_ = std::make_unique<BoardServer>(folder_.file("board.sock"));
    Mock(QStringLiteral("SetControllerSocket"), {QString::fromStdString(boards_->Path())});
}

void MockBlueZ::StartBlueZ() {
    // DBUS_SYSTEM_BUS_ADDRESS makes dbusmock's --system bus the private one instead of the host's.
    mock_ = SpawnService(
        {"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", DRO_BLUEZ_MOCK_TEMPLATE},
        {"DBUS_SYSTEM_BUS_ADDRESS=" + address_}, log_);
    QElapsedTimer clock;
    clock.start();
    // Checks every 20 ms until org.bluez is owned, and throws after 20 s, pointing at the log.
    while (!bus_->interface()->isServiceRegistered(QStringLiteral("org.bluez")).value()) {
        if (clock.elapsed() > 20000)
            throw std::runtime_error("the BlueZ mock did not start; see " + log_);
        QThread::msleep(20);
    }
}

// The new mock process starts with no state, so the adapter flag is reset, and the socket path and
// the paired device are set up again.
void MockBlueZ::RestartBlueZ(const QString& address, const QString& name) {
    StopService(mock_, SIGTERM);
    // Waits until the bus releases the old process's name, so StartBlueZ cannot see the old owner
    // as the new one.
    while (bus_->interface()->isServiceRegistered(QStringLiteral("org.bluez")).value())
        QThread::msleep(10); // the bus lets the old owner go
    adapterAdded_ = false;
    StartBlueZ();
    Mock(QStringLiteral("SetControllerSocket"), {QString::fromStdString(boards_->Path())});
    AddDevice(address, name, true);
}

// The panel's connection is closed first so nothing calls into the services as they stop; the
// mock, the bus daemon and finally the board server follow.
MockBlueZ::~MockBlueZ() {
    bus_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel-under-test"));
    StopService(mock_, SIGTERM);
    daemon_.reset();
    boards_.reset();
}

void MockBlueZ::StopBlueZ() {
    StopService(mock_, SIGTERM);
}

// Blocking call to the mock's root object, with a 5 second timeout; an error reply fails the test
// without stopping it and is still returned to the caller.
QDBusMessage MockBlueZ::Mock(const QString& method, const QVariantList& arguments,
                             const QString& interface) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"),
                                                       QStringLiteral("/"), interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus_->call(call, QDBus::Block, 5000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage)
        << method.toStdString() << ": " << reply.errorMessage().toStdString();
    return reply;
}

QString MockBlueZ::AddDevice(const QString& address, const QString& name, bool paired) {
    // The adapter hci0 is added once per mock process, before the first device.
    if (!adapterAdded_) {
        Mock(QStringLiteral("AddAdapter"), {QStringLiteral("hci0"), QStringLiteral("workshop-pc")});
        adapterAdded_ = true;
    }
    const QDBusMessage reply =
        Mock(QStringLiteral("AddSerialDevice"), {QStringLiteral("hci0"), address, name, paired});
    // The mock's reply carries the new device's object path as its first argument.
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
}

void MockBlueZ::SetPowered(bool on) {
    // Changes Powered on the adapter object through dbusmock's UpdateProperties.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/org/bluez/hci0"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"));
    call.setArguments(
        {QStringLiteral("org.bluez.Adapter1"), QVariantMap{{QStringLiteral("Powered"), on}}});
    const QDBusMessage reply = bus_->call(call, QDBus::Block, 5000);
    EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
}
