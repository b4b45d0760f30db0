#pragma once
// Watches one open link from BlueZ's side: the device's Connected property turning false
// (the device went away, or was disconnected with BlueZ's own tools) and a change of the owner
// of org.bluez (bluetoothd restarted: the link it handed over is no longer its). Either runs
// `onDrop` once.

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QDBusServiceWatcher;

class TBlueZLinkWatch : public QObject {
    Q_OBJECT

public:
    using TOnDrop = std::function<void(bool bluezMayHoldCopy)>;
    TBlueZLinkWatch(QDBusConnection bus, QString devicePath, TOnDrop onDrop);
    ~TBlueZLinkWatch() override;

private Q_SLOTS:
    void PropertiesChanged(const QString& interface, const QVariantMap& changed,
                           const QStringList& invalidated);

private:
    void Drop(bool bluezMayHoldCopy);

    QDBusConnection FBus;
    QString FDevicePath;
    TOnDrop FOnDrop;
    QDBusServiceWatcher* FOwnerWatch;
};
