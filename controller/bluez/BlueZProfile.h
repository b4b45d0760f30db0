#pragma once
// Our org.bluez.Profile1 object. BlueZ hands the RFCOMM link of a ConnectProfile call over to it
// as a file descriptor. It is accepted only from the current owner of org.bluez and only for
// the device being connected; anything else is refused with an error.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QVariantMap>

#include <functional>

class TBlueZProfile : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Profile1")

public:
    explicit TBlueZProfile(QDBusConnection bus) : FBus(std::move(bus)) {}
    ~TBlueZProfile() override;

    // The device whose link is awaited; an empty path refuses every hand-over.
    void Expect(const QString& devicePath);
    // The descriptor handed over for the expected device (ours to close), or -1.
    int TakeDescriptor();
    // The open link to `devicePath`: BlueZ's RequestDisconnection for it runs `onDrop`. An
    // empty path watches nothing.
    void WatchLink(const QString& devicePath, std::function<void()> onDrop);
    // BlueZ released the profile: it is no longer registered.
    void SetOnRelease(std::function<void()> onRelease) { FOnRelease = std::move(onRelease); }

public Q_SLOTS:
    void NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd,
                       const QVariantMap& properties);
    void RequestDisconnection(const QDBusObjectPath& device);
    void Release();

private:
    bool FromBlueZ() const;

    QDBusConnection FBus;
    QString FExpected;
    int FDescriptor = -1;
    QString FLinkDevice;
    std::function<void()> FOnLinkDrop;
    std::function<void()> FOnRelease;
};
