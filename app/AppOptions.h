#pragma once
// The program's command line, read the usual way (QCommandLineParser):
//   --help, --version   print and exit 0
//   --demo              the built-in simulated controller instead of Bluetooth
//   --fullscreen        full screen, for a kiosk touch screen
//   --grab FILE         save a PNG of the window once live values show, then close it normally
//   --size WxH          the window's size (for example 600x1024 for portrait), 320 to 8192
//                       pixels a side
//   --page NAME         the page to open before --grab saves the window
//   --touch NAME        the control to touch on that page before --grab saves the window
//   --wait SECONDS      how long to wait after that before --grab saves the window (0..600)
// An unknown option or a bad value prints the reason and the usage, and exits with status 2.

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

inline constexpr int cMinWindowSide = 320;
inline constexpr int cMaxWindowSide = 8192;

struct TAppOptions {
    bool demo = false;
    bool fullscreen = false;
    QString grabFile;
    QString page;  // opened once live values show (for screenshots)
    QString touch; // touched once the page is open (for screenshots)
    int waitSeconds = 0;
    QSize size{1024, 600};
    // Set when the program ends without starting: what to print, where, and the status.
    struct TExit {
        QString text;
        bool toStderr = false;
        int status = 0;
    };
    std::optional<TExit> exitNow;
};

TAppOptions ParseAppOptions(const QStringList& arguments);
