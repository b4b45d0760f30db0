/*
 * Serves the Profile1 calls BlueZ makes and holds at most one handed-over descriptor between
 * Expect and TakeDescriptor. A socket calls Expect before ConnectProfile, takes the descriptor
 * after the reply, then expects nothing. While the link is open, WatchLink routes
 * RequestDisconnection to it. Every incoming call is first checked against the current owner of
 * org.bluez.
 */
#include "BlueZProfile.h"

#include <QDBusConnectionInterface>

#include <fcntl.h>
#include <unistd.h>
#include <utility>

TBlueZProfile::~TBlueZProfile() {
    if (FDescriptor >= 0)
        ::close(FDescriptor);
}

void TBlueZProfile::Expect(const QString& devicePath) {
    FExpected = devicePath;
    // A leftover descriptor from an earlier attempt is closed, so it cannot pass as the new
    // hand-over.
    if (FDescriptor >= 0)
        ::close(FDescriptor);
    FDescriptor = -1;
}

int TBlueZProfile::TakeDescriptor() {
    const int fd = FDescriptor;
    FDescriptor = -1;
    return fd;
}

bool TBlueZProfile::FromBlueZ() const {
    const QDBusReply<QString> owner = FBus.interface()->serviceOwner(QStringLiteral("org.bluez"));
    // The sender's unique bus name must equal the name that owns org.bluez right now; a call from
    // any other bus client fails this.
    return owner.isValid() && owner.value() == message().service();
}

void TBlueZProfile::NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd,
                                  const QVariantMap&) {
    if (!FromBlueZ()) {
        sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"),
                       QStringLiteral("Only BlueZ may hand over connections"));
        return;
    }
    // While one descriptor is held, a second hand-over is refused and the first is kept.
    if (FExpected.isEmpty() || device.path() != FExpected || FDescriptor >= 0 || !fd.isValid()) {
        sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"),
                       QStringLiteral("No connection to this device was requested"));
        return;
    }
    // The message keeps its own copy of the descriptor; ours lives on after it.
    FDescriptor = ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

void TBlueZProfile::WatchLink(const QString& devicePath, std::function<void()> onDrop) {
    FLinkDevice = devicePath;
    FOnLinkDrop = std::move(onDrop);
}

void TBlueZProfile::RequestDisconnection(const QDBusObjectPath& device) {
    if (!FromBlueZ()) {
        sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Not BlueZ"));
        return;
    }
    // BlueZ has dropped its copy: ours is closed too (the poll then finds the link lost).
    if (!FLinkDevice.isEmpty() && device.path() == FLinkDevice) {
        FLinkDevice.clear();
        if (const auto onDrop = std::exchange(FOnLinkDrop, nullptr))
            onDrop();
    }
}

void TBlueZProfile::Release() {
    if (!FromBlueZ()) {
        sendErrorReply(QStringLiteral("org.bluez.Error.Rejected"), QStringLiteral("Not BlueZ"));
        return;
    }
    if (FOnRelease)
        FOnRelease();
}
