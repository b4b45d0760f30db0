/*
 * Turns a D-Bus error reply into a sentence for the operator. Known BlueZ and bus error names get
 * fixed texts, and anything else falls back to the raw name and message.
 */
#include "BlueZErrors.h"

std::string ReadableBlueZError(const QDBusMessage& reply) {
    const QString name = reply.errorName();
    const QString text = reply.errorMessage();
    // Failed carries its actual reason only in the message text, so that text is searched for
    // known reason strings. A Failed with an unknown reason falls through to the generic form
    // below.
    if (name == QLatin1String("org.bluez.Error.Failed")) {
        if (text.contains(QLatin1String("br-connection-page-timeout")))
            return "The controller does not answer: switched off or out of range";
        if (text.contains(QLatin1String("br-connection-refused")))
            return "The controller refused the connection";
        if (text.contains(QLatin1String("br-connection-profile-unavailable")))
            return "The device offers no serial-port service";
    }
    if (name == QLatin1String("org.bluez.Error.NotReady"))
        return "The Bluetooth adapter is not ready (switched off?)";
    if (name == QLatin1String("org.bluez.Error.InProgress"))
        return "A connection to the controller is already being set up";
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return "The Bluetooth service (BlueZ) is not running";
    if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return "BlueZ did not answer in time";
    if (name == QLatin1String("org.freedesktop.DBus.Error.Disconnected"))
        return "No connection to the system D-Bus";
    // Unknown errors keep their full name followed by ": " and the message, so nothing BlueZ
    // reported is lost.
    return (name + QLatin1String(": ") + text).toStdString();
}
