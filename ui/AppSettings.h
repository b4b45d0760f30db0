#pragma once
// The window's settings file, DROAPPconfig.ini: read-out and row sizes per orientation, the
// sleep setting, automatic reconnection, the chosen controller's address, and (written only)
// the wake-lock flags and the three class colours.

#include "ApproachDirection.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

inline constexpr const char* cDROAppConfigFileName = "DROAPPconfig.ini";

// The window's own settings, under the names of the window's fields they stand for.
struct TAppSettings {
    double mFSHorDRO1 = 60.0, mFSVerDRO1 = 60.0;         // read-out font, landscape, portrait
    double mFSHorAddInfo1 = 60.0, mFSVerAddInfo1 = 60.0; // "Info line 1": stored, not applied
    double mFSHorDivider = 60.0, mFSVerDivider = 60.0;   // "Divider": stored, not applied
    double mPanelHeightDRO_Landscape = 120.0, mPanelHeightDRO_Portrait = 120.0;
    bool DisableSleepMode = false;
    bool ReconnectAutomatically = true; // "APP"/"ReconnectAutomatically"
    // "APP"/"BTDeviceAddress": the controller the operator chose among devices of one name;
    // written only once there is one.
    std::string BTDeviceAddress;
    // "DivisionRun"/"DwellTime_ms": how long an axis must rest inside a position's finest
    // window before a division run counts it; 0: the operator marks each position.
    std::int32_t RunDwellMs = 2000;
    // "ReadOut"/"Axis<i>AngleDMS": axis i's angle in degrees, minutes and seconds;
    // "ReadOut"/"Axis<i>ApproachDirection": 0 off, 1 increasing, 2 decreasing.
    std::array<bool, 3> AngleDms{};
    std::array<TApproach, 3> Approach{};
    std::int32_t mWakeLockFlags = 0;
    std::array<std::uint32_t, 3> WarnLevelColor{0xFF00FF00, 0xFFFFFF00, 0xFFFF0000};
    // Set when the file exists but could not be read as it stands (see TIniFile).
    std::optional<std::string> LoadProblem;
};

// The range of read-out sizes and row heights in pixels, as the system page's spin boxes allow.
inline constexpr double cMinReadoutSize = 1.0;
inline constexpr double cMaxReadoutSize = 500.0;
double ClampReadoutSize(double size);
inline constexpr std::int32_t cMaxRunDwellMs = 60000;

std::string AppSettingsPath(const std::string& folder);
// Missing file, keys or unreadable values give the defaults; colours and wake-lock flags are
// not read (every start uses the built-in ones).
TAppSettings LoadAppSettings(const std::string& path, char decimalSeparator);
// The thirteen original keys, ReconnectAutomatically, BTDeviceAddress, the division
// run's dwell time and the read-out choices of each axis, in their fixed order; the file is
// replaced atomically. EFileWriteError naming the file when the write is refused.
void SaveAppSettings(const std::string& path, char decimalSeparator, const TAppSettings& settings);
