#pragma once
// A D-Bus method call whose reply is awaited in a local event loop that lets D-Bus messages and
// timers through but no user input: BlueZ calls back into the panel (Profile1.NewConnection)
// before it answers ConnectProfile, so a blocking call would deadlock until its time-out.

#include <QDBusConnection>
#include <QDBusMessage>

// The reply, or an error message (org.freedesktop.DBus.Error.NoReply after timeoutMs).
QDBusMessage CallAndWait(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs);
