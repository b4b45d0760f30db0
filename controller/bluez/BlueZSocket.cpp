/*
 * Connect registers the profile through the manager, names the device to expect, and waits for
 * ConnectProfile. Meanwhile the profile receives the descriptor, which goes to FLink.
 * FProfileConnected records that BlueZ may still hold its own copy, and only then does Close send
 * DisconnectProfile. Drops reach DroppedByBlueZ from the profile's RequestDisconnection and from a
 * TBlueZLinkWatch.
 */
#include "BlueZSocket.h"

#include "BlueZErrors.h"
#include "BlueZLinkWatch.h"
#include "BlueZManager.h"
#include "BlueZProfile.h"
#include "DBusWait.h"

namespace {
constexpr int kConnectLimitMs = 30000;
constexpr int kDisconnectLimitMs = 5000;

QDBusMessage DeviceCall(const QString& devicePath, const QString& method, const std::string& uuid) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), devicePath,
                                                       QStringLiteral("org.bluez.Device1"), method);
    call.setArguments({QString::fromStdString(uuid)});
    return call;
}
} // namespace

TBlueZSocket::TBlueZSocket(TBlueZManager& manager, QString devicePath, std::string uuid,
                           bool secure)
    : FManager(manager), FDevicePath(std::move(devicePath)), FUuid(std::move(uuid)),
      FSecure(secure) {}

TBlueZSocket::~TBlueZSocket() {
    Close();
}

void TBlueZSocket::Connect() {
    // A reconnect first drops the previous link and its watchers.
    Close();
    TBlueZProfile& profile = FManager.Profile(FUuid, FSecure);
    profile.Expect(FDevicePath);
    const QDBusMessage reply = CallAndWait(
        FManager.Bus(), DeviceCall(FDevicePath, QStringLiteral("ConnectProfile"), FUuid),
        kConnectLimitMs);
    const int fd = profile.TakeDescriptor();
    // Clearing the expectation makes the profile refuse any hand-over that arrives after the
    // reply.
    profile.Expect(QString());
    if (reply.type() == QDBusMessage::ErrorMessage) {
        FLink.Adopt(fd); // a hand-over that came with a failed call is closed again
        FLink.Close();
        throw EBluetoothError(ReadableBlueZError(reply));
    }
    FProfileConnected = true;
    if (fd < 0) {
        Close();
        throw EBluetoothError("BlueZ reported a connection but handed none over");
    }
    FLink.Adopt(fd);
    profile.WatchLink(FDevicePath, [this] { DroppedByBlueZ(false); });
    FWatch = std::make_unique<TBlueZLinkWatch>(
        FManager.Bus(), FDevicePath,
        [this](bool bluezMayHoldCopy) { DroppedByBlueZ(bluezMayHoldCopy); });
}

void TBlueZSocket::DroppedByBlueZ(bool bluezMayHoldCopy) {
    FLink.Close();
    // RequestDisconnection passes false, meaning BlueZ already dropped its copy, so no
    // DisconnectProfile is due. A Connected change keeps the flag as it was.
    FProfileConnected = FProfileConnected && bluezMayHoldCopy;
}

void TBlueZSocket::Close() {
    // The watchers go first, so neither can call DroppedByBlueZ on a socket that is closing or
    // being destroyed.
    FWatch.reset();
    if (TBlueZProfile* profile = FManager.ExistingProfile())
        profile->WatchLink(QString(), nullptr);
    FLink.Close();
    if (!FProfileConnected)
        return;
    FProfileConnected = false;
    // NotConnected and every other answer are alike here: the link is gone either way.
    CallAndWait(FManager.Bus(), DeviceCall(FDevicePath, QStringLiteral("DisconnectProfile"), FUuid),
                kDisconnectLimitMs);
}
