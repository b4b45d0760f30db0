/*
 * Reads and writes the whole controller settings file, one call each, on a single TIniFile. The
 * link keys come first, then each axis handles its own sections in the order of the span. Saving
 * commits with UpdateFile once every axis has added its keys. Loading holds the first axis error
 * until every axis is loaded, and a file-level load problem is raised before it.
 */
#include "ControllerSettings.h"

#include "AxisErrors.h"
#include "DROAxis.h"
#include "IniFile.h"

#include <exception>

std::string ControllerSettingsPath(const std::string& folder) {
    return folder + "/" + cDROConfigFileName;
}

void SaveControllerSettings(const std::string& path, char decimalSeparator,
                            const TLinkSettings& link, std::span<const TDROAxis* const> axes) {
    TIniFile ini(path, decimalSeparator);
    ini.WriteString("Connection", "BTDeviceName", link.BTDeviceName);
    ini.WriteBool("Settings", "ControllerBuzzer", link.ControllerBuzzer);
    ini.WriteInteger("Settings", "TimerInterval", link.TimerInterval);
    for (const TDROAxis* axis : axes)
        axis->SaveSettings(ini);
    // The file is written here, once, after every section has been added.
    ini.UpdateFile();
}

void LoadControllerSettings(const std::string& path, char decimalSeparator, TLinkSettings& link,
                            std::span<TDROAxis* const> axes) {
    const TIniFile ini(path, decimalSeparator);
    link.BTDeviceName = ini.ReadString("Connection", "BTDeviceName", "MIRVO_DRO");
    link.ControllerBuzzer = ini.ReadBool("Settings", "ControllerBuzzer", false);
    link.TimerInterval = ini.ReadInteger("Settings", "TimerInterval", 100);
    // A value below 1 falls back to 100 ms.
    if (link.TimerInterval < 1)
        link.TimerInterval = 100; // 0 would poll as fast as the link answers, < 0 never

    std::exception_ptr firstError;
    for (TDROAxis* axis : axes) {
        try {
            axis->LoadSettings(ini);
        } catch (const EAxisError&) {
            // Later axis errors are dropped, so only the first one is raised.
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    // A load problem is raised before any axis error.
    if (ini.LoadProblem())
        throw ESettingsFileError(*ini.LoadProblem()); // the cause of any bad value after it
    if (firstError)
        std::rethrow_exception(firstError);
}
