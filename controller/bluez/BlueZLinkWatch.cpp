/*
 * Subscribes to PropertiesChanged of one device object and watches org.bluez for a new owner.
 * Either event calls Drop, which runs the stored callback at most once. The destructor undoes the
 * signal subscription. The service watcher is a child of this object and goes with it.
 */
#include "BlueZLinkWatch.h"

#include <QDBusServiceWatcher>

namespace {
const QString kBlueZ = QStringLiteral("org.bluez");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

TBlueZLinkWatch::TBlueZLinkWatch(QDBusConnection bus, QString devicePath, TOnDrop onDrop)
    : FBus(std::move(bus)), FDevicePath(std::move(devicePath)), FOnDrop(std::move(onDrop)),
      FOwnerWatch(
          new QDBusServiceWatcher(kBlueZ, FBus, QDBusServiceWatcher::WatchForOwnerChange, this)) {
    FBus.connect(kBlueZ, FDevicePath, kProperties, QStringLiteral("PropertiesChanged"), this,
                 SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
    // A new owner means bluetoothd restarted and no longer holds the link, so no copy is left for
    // it to drop.
    connect(FOwnerWatch, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { Drop(false); });
}

TBlueZLinkWatch::~TBlueZLinkWatch() {
    FBus.disconnect(kBlueZ, FDevicePath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(PropertiesChanged(QString, QVariantMap, QStringList)));
}

void TBlueZLinkWatch::PropertiesChanged(const QString& interface, const QVariantMap& changed,
                                        const QStringList&) {
    const auto connected = changed.find(QStringLiteral("Connected"));
    if (interface == QLatin1String("org.bluez.Device1") && connected != changed.end() &&
        !connected->toBool())
        Drop(true);
}

void TBlueZLinkWatch::Drop(bool bluezMayHoldCopy) {
    // std::exchange empties FOnDrop before the call. A second event, such as Connected turning
    // false followed by an owner change, then finds nothing to run.
    if (const auto onDrop = std::exchange(FOnDrop, nullptr))
        onDrop(bluezMayHoldCopy);
}
