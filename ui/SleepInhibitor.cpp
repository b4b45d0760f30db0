/*
 * Holds or releases a screen-saver inhibit over the session's D-Bus and keeps the cookie that
 * Inhibit returns. SetSleep does nothing when the state asked for already holds. The destructor
 * releases any inhibit still held and ignores the reason if that fails.
 */
#include "SleepInhibitor.h"

#include <QDBusMessage>

namespace {
// Each blocking call waits at most two seconds.
constexpr int kCallLimitMs = 2000;

QDBusMessage ScreenSaverCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                       QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       QStringLiteral("org.freedesktop.ScreenSaver"), method);
    call.setArguments(arguments);
    return call;
}
} // namespace

TSleepInhibitor::TSleepInhibitor(QDBusConnection bus) : FBus(std::move(bus)) {}

TSleepInhibitor::~TSleepInhibitor() {
    std::string ignored;
    SetSleep(false, ignored);
}

bool TSleepInhibitor::SetSleep(bool keepAwake, std::string& problem) {
    // Asking for the state already in force returns true at once, even with no bus: e.g. releasing
    // when nothing is held.
    if (keepAwake == FCookie.has_value())
        return true;
    if (!FBus.isConnected()) {
        problem = "no session bus";
        return false;
    }
    if (!keepAwake) {
        // The reply is not examined; the cookie is dropped regardless.
        FBus.call(ScreenSaverCall(QStringLiteral("UnInhibit"), {*FCookie}), QDBus::Block,
                  kCallLimitMs);
        FCookie.reset(); // released either way: a screen saver that went away holds nothing
        return true;
    }
    const QDBusMessage reply =
        FBus.call(ScreenSaverCall(QStringLiteral("Inhibit"),
                                  {QStringLiteral("MIRVO DRO"),
                                   QStringLiteral("Dividing: keep the screen on")}),
                  QDBus::Block, kCallLimitMs);
    // An error, a timeout or a reply without a cookie fails and leaves no cookie held.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        problem = reply.errorMessage().isEmpty() ? reply.errorName().toStdString()
                                                 : reply.errorMessage().toStdString();
        return false;
    }
    // The first reply argument is the cookie that UnInhibit needs later.
    FCookie = reply.arguments().first().toUInt();
    return true;
}
