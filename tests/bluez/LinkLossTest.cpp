// BlueZ's own word about the link, over the project's BlueZ mock: a link BlueZ drops is lost
// at once (our copy closed, no DisconnectProfile for a link BlueZ no longer holds) and
// reconnected; a released profile, or a restarted bluetoothd, is registered again.

#include "../controller/Fakes.h"
#include "../support/WaitFor.h"
#include "BlueZManager.h"
#include "DROController.h"
#include "MockBlueZ.h"
#include "Transport.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString kAddress = QStringLiteral("98:D3:31:F0:0D:01");
const QString kName = QStringLiteral("MIRVO_DRO");

class BlueZLink : public testing::Test {
protected:
    BlueZLink() {
        ConnectionPending = false;
        device = mock.AddDevice(kAddress, kName, true);
        manager = std::make_unique<TBlueZManager>(mock.Bus());
        controller = std::make_unique<TDROController>(*manager, folder.path());
        controller->SetDebugMemo(&debug);
        controller->SetUserMessages(&messages);
    }
    // The operator's connect, and the poll running as the window runs it.
    void ConnectAndPoll() {
        TDeviceInfo dc;
        ASSERT_EQ(controller->Connect(kName.toStdString(), true, dc), DRO_SUCCESS);
        controller->mDROTimer().start();
    }
    unsigned MockCount(const char* method) {
        return mock
            .Mock(QString::fromLatin1(method), {QVariant::fromValue(QDBusObjectPath(device))})
            .arguments()
            .value(0)
            .toUInt();
    }
    bool Logged(const std::string& line) const {
        return std::find(debug.lines.begin(), debug.lines.end(), line) != debug.lines.end();
    }
    // Lost, then back by itself over a fresh hand-over, and polled.
    void ExpectLostThenReconnected(unsigned handOvers) {
        ASSERT_TRUE(WaitFor([&] { return Logged("Link lost"); }))
            << controller->Health().Text(TickCountMs());
        ASSERT_TRUE(WaitFor([&] { return controller->isConnected(); }))
            << controller->Health().Text(TickCountMs());
        EXPECT_EQ(MockCount("HandOverCount"), handOvers);
        EXPECT_EQ(controller->Health().Reconnects(), 1);
        EXPECT_EQ(controller->ReadControllerInfo(), DRO_SUCCESS);
        EXPECT_TRUE(messages.shown.empty());
    }

    TempFolder folder;
    MockBlueZ mock;
    QString device;
    std::unique_ptr<TBlueZManager> manager;
    std::unique_ptr<TDROController> controller;
    FakePane debug;
    FakeMessages messages;
};

TEST_F(BlueZLink, RequestDisconnectionClosesOurCopyWithoutDisconnectProfile) {
    ConnectAndPoll();
    mock.Mock(QStringLiteral("RequestDisconnection"),
              {QVariant::fromValue(QDBusObjectPath(device))});
    ASSERT_TRUE(WaitFor([&] { return Logged("Link lost"); }));
    EXPECT_EQ(MockCount("DisconnectCount"), 0u) << "BlueZ holds no copy to drop";
    ExpectLostThenReconnected(2);
}

TEST_F(BlueZLink, DeviceConnectedTurningFalseIsALostLink) {
    ConnectAndPoll();
    QDBusMessage set = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), device, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    set.setArguments({QStringLiteral("org.bluez.Device1"), QStringLiteral("Connected"),
                      QVariant::fromValue(QDBusVariant(false))});
    ASSERT_NE(mock.Bus().call(set).type(), QDBusMessage::ErrorMessage);
    // BlueZ may still hold its copy: it is asked to drop it, and the reconnection gets a new one
    ExpectLostThenReconnected(2);
    EXPECT_EQ(MockCount("DisconnectCount"), 1u);
}

TEST_F(BlueZLink, ReleasedProfileIsRegisteredAgainOnTheNextConnect) {
    ConnectAndPoll();
    mock.Mock(QStringLiteral("ReleaseProfile"));
    ASSERT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return mock.Bus()
                   .call(QDBusMessage::createMethodCall(
                       QStringLiteral("org.bluez"), QStringLiteral("/"),
                       QStringLiteral("org.bluez.Mock"), QStringLiteral("RegisteredProfile")))
                   .type() == QDBusMessage::ErrorMessage;
    }));
    QCoreApplication::processEvents(); // the Release call reaches the panel
    EXPECT_EQ(controller->Disconnect(), DRO_SUCCESS);
    TDeviceInfo dc;
    EXPECT_EQ(controller->Connect(kName.toStdString(), true, dc), DRO_SUCCESS)
        << (debug.lines.empty() ? "" : debug.lines.back());
}

TEST_F(BlueZLink, RestartedBlueZLosesTheLinkAndTheProfileComesBack) {
    ConnectAndPoll();
    mock.RestartBlueZ(kAddress, kName);
    ExpectLostThenReconnected(1);
}

} // namespace
