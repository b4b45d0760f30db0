#pragma once
// The controller settings file, DROconfig.ini, as a whole: the controller link's own keys
// followed by the sections of axes 0, 1 and 2. The controller link calls these two functions;
// they open the file, read or write everything, and close it inside the call.

#include <cstdint>
#include <span>
#include <string>

class TDROAxis;

inline constexpr const char* cDROConfigFileName = "DROconfig.ini";

// The controller link's own keys.
struct TLinkSettings {
    std::string BTDeviceName = "MIRVO_DRO"; // "Connection"/"BTDeviceName"
    bool ControllerBuzzer = false;          // "Settings"/"ControllerBuzzer"
    std::int32_t TimerInterval = 100;       // "Settings"/"TimerInterval", poll interval in ms
};

// Folder + "/" + "DROconfig.ini".
std::string ControllerSettingsPath(const std::string& folder);

// Writes every key in the fixed order and replaces the file atomically (creating the folder
// when missing). EFileWriteError naming the file when the write is refused.
void SaveControllerSettings(const std::string& path, char decimalSeparator,
                            const TLinkSettings& link, std::span<const TDROAxis* const> axes);

// Reads the link's keys into `link` and each axis's sections into the axis; missing keys keep
// their defaults. Every axis is loaded even when one of them holds a current work-piece index
// above 3; afterwards the first such error ("Work piece index out of bounds") is raised once.
void LoadControllerSettings(const std::string& path, char decimalSeparator, TLinkSettings& link,
                            std::span<TDROAxis* const> axes);
