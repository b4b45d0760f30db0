#pragma once
// Keeps the screen awake while the operator asks for it ("Disable sleep"): a blanking screen in
// the middle of a division is what the setting exists to prevent. It uses the session's
// screen-saver inhibit on D-Bus (org.freedesktop.ScreenSaver), held until released.

#include <QDBusConnection>

#include <cstdint>
#include <optional>
#include <string>

class TSleepInhibitor {
public:
    explicit TSleepInhibitor(QDBusConnection bus);
    ~TSleepInhibitor(); // releases a held inhibit

    // SetSleep: true keeps the screen awake, false lets it sleep again. False, with the
    // reason in `problem`, when the session offers no screen-saver inhibit.
    bool SetSleep(bool keepAwake, std::string& problem);
    bool Inhibited() const { return FCookie.has_value(); }

private:
    QDBusConnection FBus;
    std::optional<std::uint32_t> FCookie;
};
