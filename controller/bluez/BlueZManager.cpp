/*
 * Lists devices from BlueZ's object manager, creates sockets addressed by a device's object path,
 * and keeps one exported Profile1 object registered with ProfileManager1. Every BlueZ call goes
 * through CallAndWait with a 5 s limit. FProfileRegistered, FProfileUuid and FProfileSecure record
 * the current registration. The flag is cleared on Release, on a new owner of org.bluez, or on
 * UnregisterProfile, and the next Profile call registers again.
 */
#include "BlueZManager.h"

#include "BlueZErrors.h"
#include "BlueZProfile.h"
#include "BlueZSocket.h"
#include "DBusWait.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

#include <algorithm>

namespace {

const QString kBlueZ = QStringLiteral("org.bluez");
const QString kProfilePath = QStringLiteral("/org/mirvo/dro/serial_port");
constexpr int kCallLimitMs = 5000;

using TInterfaces = QMap<QString, QVariantMap>;

// The only device type CreateClientSocket accepts; its object path is what BlueZ calls are
// addressed to.
class TBlueZDevice : public TBluetoothDevice {
public:
    TBlueZDevice(QString path, std::string name, std::string address)
        : FPath(std::move(path)), FName(std::move(name)), FAddress(std::move(address)) {}
    std::string DeviceName() const override { return FName; }
    std::string Address() const override { return FAddress; }
    const QString& Path() const { return FPath; }

private:
    QString FPath;
    std::string FName;
    std::string FAddress;
};

// Returns BlueZ's reply or an error message and never throws; callers check the message type
// themselves.
QDBusMessage Call(QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBlueZ, path, interface, method);
    call.setArguments(arguments);
    return CallAndWait(bus, call, kCallLimitMs);
}

} // namespace

TBlueZManager::TBlueZManager(QDBusConnection bus)
    : FBus(std::move(bus)), FBlueZWatch(std::make_unique<QDBusServiceWatcher>(
                                kBlueZ, FBus, QDBusServiceWatcher::WatchForOwnerChange)) {
    // A new bluetoothd knows nothing of our profile.
    QObject::connect(FBlueZWatch.get(), &QDBusServiceWatcher::serviceOwnerChanged,
                     FBlueZWatch.get(), [this] { FProfileRegistered = false; });
}

TBlueZManager::~TBlueZManager() {
    UnregisterProfile();
}

// One GetManagedObjects call yields both the adapters and the devices. It throws if the bus is
// down, if the call fails, or if no adapter is powered, even when matching devices exist.
TBluetoothDeviceList TBlueZManager::Devices(bool paired) {
    if (!FBus.isConnected())
        throw EBluetoothError("No connection to the system D-Bus");
    const QDBusMessage reply =
        Call(FBus, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
             QStringLiteral("GetManagedObjects"));
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw EBluetoothError(ReadableBlueZError(reply));

    std::vector<std::pair<QString, std::shared_ptr<TBluetoothDevice>>> found;
    bool poweredAdapter = false;
    // The reply has the form a{oa{sa{sv}}}: each object path maps interface names to their
    // property maps, and it is read entry by entry.
    const QDBusArgument objects = reply.arguments().value(0).value<QDBusArgument>();
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        TInterfaces interfaces;
        objects.beginMapEntry();
        objects >> path >> interfaces;
        objects.endMapEntry();
        const QVariantMap adapter = interfaces.value(QStringLiteral("org.bluez.Adapter1"));
        // Any object whose Adapter1 has Powered set to true sets the flag. Objects without
        // Adapter1 yield an empty map, which reads as false.
        poweredAdapter = poweredAdapter || adapter.value(QStringLiteral("Powered")).toBool();
        if (!interfaces.contains(QStringLiteral("org.bluez.Device1")))
            continue;
        const QVariantMap device = interfaces.value(QStringLiteral("org.bluez.Device1"));
        // A device with no Paired property reads as unpaired.
        if (device.value(QStringLiteral("Paired")).toBool() != paired)
            continue;
        // Alias is preferred, and an empty Alias falls back to Name, which may be empty as well.
        QString name = device.value(QStringLiteral("Alias")).toString();
        if (name.isEmpty())
            name = device.value(QStringLiteral("Name")).toString();
        found.emplace_back(path.path(),
                           std::make_shared<TBlueZDevice>(
                               path.path(), name.toStdString(),
                               device.value(QStringLiteral("Address")).toString().toStdString()));
    }
    objects.endMap();
    if (!poweredAdapter)
        throw EBluetoothError("No Bluetooth adapter is switched on");

    // The list order is the order of the object paths, which BlueZ derives from the adapter
    // and the device address.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    TBluetoothDeviceList list;
    for (auto& entry : found)
        list.push_back(std::move(entry.second));
    return list;
}

TBluetoothDeviceList TBlueZManager::PairedDevices() {
    return Devices(true);
}

TBluetoothDeviceList TBlueZManager::LastDiscoveredDevices() {
    return {}; // no discovery of ours has run
}

std::unique_ptr<TBluetoothSocket>
TBlueZManager::CreateClientSocket(const std::shared_ptr<TBluetoothDevice>& device,
                                  const std::string& uuid, bool secure) {
    // A device from another back end fails the cast and is refused, rather than being addressed by
    // a path it does not have.
    const auto* bluezDevice = dynamic_cast<const TBlueZDevice*>(device.get());
    if (!bluezDevice)
        throw EBluetoothError("The device does not come from BlueZ");
    return std::make_unique<TBlueZSocket>(*this, bluezDevice->Path(), uuid, secure);
}

TBlueZProfile& TBlueZManager::Profile(const std::string& uuid, bool secure) {
    // The profile object is created and exported at the fixed path on first use and lives as long
    // as the manager.
    if (!FProfile) {
        FProfile = std::make_unique<TBlueZProfile>(FBus);
        // After BlueZ releases the profile, its registration is gone, so the next call registers
        // it anew.
        FProfile->SetOnRelease([this] { FProfileRegistered = false; });
        if (!FBus.registerObject(kProfilePath, FProfile.get(), QDBusConnection::ExportAllSlots))
            throw EBluetoothError("Cannot publish the serial-port profile on D-Bus");
    }
    // For example, a socket with the same uuid but secure = false, after a secure one, unregisters
    // before registering again.
    if (FProfileRegistered && (FProfileUuid != uuid || FProfileSecure != secure))
        UnregisterProfile(); // options are fixed per registration
    if (!FProfileRegistered) {
        // AutoConnect false stops BlueZ from connecting the profile by itself; links come only
        // from ConnectProfile.
        const QVariantMap options{{QStringLiteral("Role"), QStringLiteral("client")},
                                  {QStringLiteral("RequireAuthentication"), secure},
                                  {QStringLiteral("AutoConnect"), false}};
        const QDBusMessage reply =
            Call(FBus, QStringLiteral("/org/bluez"), QStringLiteral("org.bluez.ProfileManager1"),
                 QStringLiteral("RegisterProfile"),
                 {QVariant::fromValue(QDBusObjectPath(kProfilePath)), QString::fromStdString(uuid),
                  options});
        // AlreadyExists is taken as already registered. Any other error throws and leaves the flag
        // false, so the next call retries.
        if (reply.type() == QDBusMessage::ErrorMessage &&
            reply.errorName() != QLatin1String("org.bluez.Error.AlreadyExists"))
            throw EBluetoothError(ReadableBlueZError(reply));
        FProfileRegistered = true;
        FProfileUuid = uuid;
        FProfileSecure = secure;
    }
    return *FProfile;
}

void TBlueZManager::UnregisterProfile() {
    if (!FProfileRegistered)
        return;
    // The answer is ignored: the flag is cleared whatever BlueZ replies.
    Call(FBus, QStringLiteral("/org/bluez"), QStringLiteral("org.bluez.ProfileManager1"),
         QStringLiteral("UnregisterProfile"), {QVariant::fromValue(QDBusObjectPath(kProfilePath))});
    FProfileRegistered = false;
}
