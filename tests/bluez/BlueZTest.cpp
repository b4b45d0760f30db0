// The controller link over the BlueZ back end, against the project's BlueZ mock on a private
// bus, with simulated boards behind the links it hands over.

#include "../controller/Fakes.h"
#include "BlueZManager.h"
#include "DROController.h"
#include "MockBlueZ.h"
#include "Transport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusUnixFileDescriptor>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The controller device's address; Start registers it under the name MIRVO_DRO.
const QString kController = QStringLiteral("98:D3:31:F0:0D:01");

// Each test builds its own private bus with the BlueZ mock and a controller on top of it, and
// tears them down in reverse order.
class BlueZ : public testing::Test {
protected:
    // ConnectionPending is not a fixture member; it is cleared here so a pending connection left
    // by an earlier test does not carry over.
    BlueZ() { ConnectionPending = false; }

    // The mock with the usual device, and a controller link over it.
    void Start(bool controllerPaired = true) {
        // The controller device is added first, so tests that add other devices before calling
        // Start control the set the manager finds.
        device = mock.AddDevice(kController, QStringLiteral("MIRVO_DRO"), controllerPaired);
        manager = std::make_unique<TBlueZManager>(mock.Bus());
        controller = std::make_unique<TDROController>(*manager, folder.path());
        controller->SetDebugMemo(&debug);
        controller->SetUserMessages(&messages);
    }
    // Returns the DRO status code; the device info filled by Connect is discarded.
    int Connect(bool secure = true) {
        TDeviceInfo dc;
        return controller->Connect("MIRVO_DRO", secure, dc);
    }
    // Asks the mock how many links it has handed over for the controller device; the count is the
    // first argument of the reply.
    unsigned HandOvers() {
        return mock
            .Mock(QStringLiteral("HandOverCount"), {QVariant::fromValue(QDBusObjectPath(device))})
            .arguments()
            .value(0)
            .toUInt();
    }

    // Members are destroyed in reverse order, so the fakes and the controller go before the
    // manager, and folder, whose path the controller was given, is destroyed last.
    TempFolder folder;
    MockBlueZ mock;
    QString device;
    std::unique_ptr<TBlueZManager> manager;
    std::unique_ptr<TDROController> controller; // destroyed before the manager
    FakePane debug;
    FakeMessages messages;
};

// The unpaired MIRVO_DRO is left out of the list, and the phone is listed by its alias.
TEST_F(BlueZ, ListsOnlyPairedDevicesAndLooksNamesUpExactly) {
    const QString phone =
        mock.AddDevice(QStringLiteral("00:00:00:00:00:04"), QStringLiteral("Phone"), true);
    mock.AddDevice(QStringLiteral("00:00:00:00:00:03"), QStringLiteral("mirvo_dro"), true);
    mock.AddDevice(QStringLiteral("00:00:00:00:00:02"), QStringLiteral("MIRVO_DRO"), false);
    // the name the user gave the device in BlueZ's tools is the one shown and looked up
    QDBusMessage rename = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), phone, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    rename.setArguments({QStringLiteral("org.bluez.Device1"), QStringLiteral("Alias"),
                         QVariant::fromValue(QDBusVariant(QStringLiteral("Bench phone")))});
    ASSERT_NE(mock.Bus().call(rename).type(), QDBusMessage::ErrorMessage);
    Start();
    FakeDeviceList list;
    controller->GetKnownDevices(list);
    // sorted by object path, which follows the address
    EXPECT_EQ(list.items, (std::vector<std::string>{"mirvo_dro", "Bench phone", "MIRVO_DRO"}));
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(controller->FindBTDevice("MIRVO_DRO")->Address(), kController.toStdString());
    // Lookup is case-sensitive: Mirvo_DRO does not match MIRVO_DRO.
    EXPECT_EQ(controller->FindBTDevice("Mirvo_DRO"), nullptr);
    // Exactly one user message is expected across the listing and both lookups.
    EXPECT_EQ(messages.shown, std::vector<std::string>{"nichts gefunden"});
    EXPECT_TRUE(manager->LastDiscoveredDevices().empty()) << "the panel ran no discovery";
}

// An unpaired device that calls itself like the controller is never connected: only a
// discovery of the panel's own could offer it, and none runs.
TEST_F(BlueZ, UnpairedLookAlikeIsNotConnected) {
    mock.AddDevice(QStringLiteral("00:00:00:00:00:04"), QStringLiteral("Phone"), true);
    // Only the look-alike phone is paired; the controller device itself is added unpaired.
    Start(false);
    EXPECT_NE(Connect(), DRO_SUCCESS);
    // No hand-over and no board connection means the failure came before any link existed.
    EXPECT_EQ(HandOvers(), 0u);
    EXPECT_EQ(mock.Boards().Count(), 0u);
}

TEST_F(BlueZ, ConnectPollDisconnectAndConnectAgain) {
    Start();
    EXPECT_EQ(Connect(), DRO_SUCCESS);
    EXPECT_TRUE(controller->isConnected());
    // Each hand-over opens one connection to the board server, so the count of boards counts the
    // links.
    ASSERT_EQ(mock.Boards().Count(), 1u);
    EXPECT_EQ(mock.Boards().Latest()->Requests().size(), 10u)
        << "device info and nine start-up commands";
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS);

    // The second connect must give a new hand-over and a new board rather than reuse the closed
    // link.
    EXPECT_EQ(controller->Disconnect(), DRO_SUCCESS);
    EXPECT_FALSE(controller->isConnected());
    EXPECT_EQ(Connect(), DRO_SUCCESS);
    EXPECT_EQ(HandOvers(), 2u) << "a fresh link: BlueZ's copy of the old one was closed";
    EXPECT_EQ(mock.Boards().Count(), 2u);
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS);
}

TEST_F(BlueZ, SecurityFollowsTheConnectArgument) {
    Start();
    // Reads the profile the panel registered: argument 1 is the serial port profile UUID, argument
    // 2 the options map.
    const auto requireAuthentication = [&] {
        const QDBusMessage reply = mock.Mock(QStringLiteral("RegisteredProfile"));
        EXPECT_EQ(reply.arguments().value(1).toString(),
                  QStringLiteral("00001101-0000-1000-8000-00805f9b34fb"));
        const QVariantMap options = qdbus_cast<QVariantMap>(reply.arguments().value(2));
        EXPECT_EQ(options.value(QStringLiteral("Role")).toString(), QStringLiteral("client"));
        EXPECT_FALSE(options.value(QStringLiteral("AutoConnect")).toBool());
        return options.value(QStringLiteral("RequireAuthentication")).toBool();
    };
    EXPECT_EQ(Connect(true), DRO_SUCCESS);
    // RequireAuthentication follows Connect's secure argument on each registration.
    EXPECT_TRUE(requireAuthentication());
    controller->Disconnect();
    EXPECT_EQ(Connect(false), DRO_SUCCESS);
    EXPECT_FALSE(requireAuthentication());
}

TEST_F(BlueZ, BlueZErrorsBecomeReadableReasons) {
    Start();
    struct Case {
        const char* name;
        const char* message;
        const char* reason;
    };
    // Known BlueZ error messages map to a fixed reason; any other one falls back to "name:
    // message".
    const Case cases[] = {
        {"org.bluez.Error.Failed", "br-connection-page-timeout",
         "The controller does not answer: switched off or out of range"},
        {"org.bluez.Error.Failed", "br-connection-refused",
         "The controller refused the connection"},
        {"org.bluez.Error.Failed", "br-connection-profile-unavailable",
         "The device offers no serial-port service"},
        {"org.bluez.Error.NotReady", "Resource Not Ready",
         "The Bluetooth adapter is not ready (switched off?)"},
        {"org.bluez.Error.InProgress", "In Progress",
         "A connection to the controller is already being set up"},
        {"org.bluez.Error.Failed", "something else", "org.bluez.Error.Failed: something else"},
    };
    for (const Case& c : cases) {
        // Cleared per case so each expectation sees only this attempt's lines.
        debug.lines.clear();
        messages.shown.clear();
        // FailNextConnect makes only the next connect fail with this D-Bus error name and message.
        mock.Mock(QStringLiteral("FailNextConnect"),
                  {QString::fromLatin1(c.name), QString::fromLatin1(c.message)});
        EXPECT_EQ(Connect(), DRO_ERR_NOT_ACCEPTED) << c.message;
        EXPECT_EQ(debug.lines, (std::vector<std::string>{
                                   "Connecting:", std::string("Connection failed: ") + c.reason}));
        // Whatever the reason, the user sees the same generic message; only the debug pane gets
        // the detail.
        EXPECT_EQ(
            messages.shown,
            std::vector<std::string>{"Connection failed, socket might be closed or not available"});
        EXPECT_FALSE(controller->isConnected());
    }
    // Shows the injected failure is used up by one attempt.
    EXPECT_EQ(Connect(), DRO_SUCCESS) << "the next attempt goes through";
}

// Both cases give the same advice line but different info lines, so the user can tell the adapter
// being off from BlueZ being absent.
TEST_F(BlueZ, AdapterSwitchedOffOrBlueZMissing) {
    Start();
    FakeDeviceList list;
    mock.SetPowered(false);
    controller->GetKnownDevices(list);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Info: No Bluetooth adapter is switched on",
                                                        "Switch on your bluetooth adapter"}));
    messages.shown.clear();
    mock.StopBlueZ();
    controller->GetKnownDevices(list);
    EXPECT_EQ(messages.shown,
              (std::vector<std::string>{"Info: The Bluetooth service (BlueZ) is not running",
                                        "Switch on your bluetooth adapter"}));
}

// A bus address that cannot exist; the manager is still constructed, and the failure shows up only
// when devices are listed.
TEST(BlueZWithoutBus, NoSystemBusMeansNoAdapter) {
    TempFolder folder;
    TBlueZManager manager(QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nowhere")));
    TDROController controller(manager, folder.path());
    FakeMessages messages;
    controller.SetUserMessages(&messages);
    FakeDeviceList list;
    controller.GetKnownDevices(list);
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"Info: No connection to the system D-Bus",
                                                        "Switch on your bluetooth adapter"}));
}

TEST_F(BlueZ, ControllerDroppingTheLink) {
    Start();
    ASSERT_EQ(Connect(), DRO_SUCCESS);
    debug.lines.clear();
    // DropLink closes the link from the mock's side.
    mock.Mock(QStringLiteral("DropLink"), {QVariant::fromValue(QDBusObjectPath(device))});
    // the hang-up is seen before the request goes out: no exchange, no exception line
    EXPECT_FALSE(controller->isConnected());
    // The failed send writes nothing to the debug pane.
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_ERR_SEND_FAIL);
    EXPECT_TRUE(debug.lines.empty());
    EXPECT_EQ(Connect(), DRO_SUCCESS) << "and the operator connects again";
}

// Covers two rejections: a hand-over meant for another device, and a NewConnection call from a bus
// peer other than BlueZ.
TEST_F(BlueZ, HandOversFromOthersOrForOtherDevicesAreRefused) {
    const QString other =
        mock.AddDevice(QStringLiteral("00:00:00:00:00:09"), QStringLiteral("Other"), true);
    Start();
    // The spoofed hand-over is rejected, yet the real one still arrives, so Connect succeeds.
    mock.Mock(QStringLiteral("SpoofNextConnect"), {QVariant::fromValue(QDBusObjectPath(other))});
    EXPECT_EQ(Connect(), DRO_SUCCESS);
    EXPECT_EQ(mock.Mock(QStringLiteral("SpoofResult")).arguments().value(0).toString(),
              QStringLiteral("org.bluez.Error.Rejected"));

    // a peer on the bus that is not BlueZ
    QDBusConnection intruder = QDBusConnection::connectToBus(QString::fromStdString(mock.Address()),
                                                             QStringLiteral("intruder"));
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Called on the panel's own unique bus name, at the object path where the panel's profile is
    // served.
    QDBusMessage call = QDBusMessage::createMethodCall(
        mock.Bus().baseService(), QStringLiteral("/org/mirvo/dro/serial_port"),
        QStringLiteral("org.bluez.Profile1"), QStringLiteral("NewConnection"));
    call.setArguments({QVariant::fromValue(QDBusObjectPath(device)),
                       QVariant::fromValue(QDBusUnixFileDescriptor(pair[0])), QVariantMap{}});
    // The panel answers on this thread's event loop, so a blocking call would wait on itself;
    // events are pumped until the reply arrives, with a 5 second limit.
    QDBusPendingCall pending = intruder.asyncCall(call, 5000);
    while (!pending.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(pending.isError());
    EXPECT_EQ(pending.error().name(), QStringLiteral("org.bluez.Error.Rejected"));
    ::close(pair[0]);
    ::close(pair[1]);
    QDBusConnection::disconnectFromBus(QStringLiteral("intruder"));
    // The rejected call must not disturb the link already made.
    EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS) << "the real link is untouched";
}

// While BlueZ takes its time, the window's timers run, but the poll finds no link yet.
TEST_F(BlueZ, NoPollWhileConnecting) {
    Start();
    // The mock holds each connect back by 300 ms, so the 20 ms timer fires several times while
    // Connect waits.
    mock.Mock(QStringLiteral("SetConnectDelay"), {300u});
    int ticksWithEvents = 0;
    controller->SetOnDROChanged([&](TDROController&, int) { ++ticksWithEvents; });
    controller->mDROTimer().setInterval(20);
    controller->mDROTimer().start();
    EXPECT_EQ(Connect(), DRO_SUCCESS);
    // No DRO change is reported during the wait, because there is no link to poll yet.
    EXPECT_EQ(ticksWithEvents, 0);
    const auto requests = mock.Boards().Latest()->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].bytes, (TBytes{0x24, 0x05, 0x00, 0xEF}))
        << "the device information comes first";
    controller->Disconnect();
}

} // namespace
