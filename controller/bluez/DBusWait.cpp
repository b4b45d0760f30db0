/*
 * Sends the call asynchronously and runs a local event loop until the reply arrives or a timer
 * ends it, so incoming calls to exported objects are served meanwhile.
 */
#include "DBusWait.h"

#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>

QDBusMessage CallAndWait(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs) {
    QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    if (!pending.isFinished()) {
        QEventLoop loop;
        QDBusPendingCallWatcher watcher(pending);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs + 1000); // D-Bus itself times the call out; this is the backstop
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Reached only when the backstop timer fired first; the caller still gets an error message
    // rather than an empty reply.
    if (!pending.isFinished())
        return call.createErrorReply(QDBusError::NoReply, QStringLiteral("No answer from BlueZ"));
    return pending.reply();
}
