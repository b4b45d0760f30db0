/*
 * Reads and writes the window's settings file through TIniFile. Loading starts from a default
 * TAppSettings and overwrites each field it reads, clamping the dwell time into 0..cMaxRunDwellMs.
 * Saving writes every key in a fixed order and hands them all to the file in one UpdateFile call
 * at the end.
 */
#include "AppSettings.h"

#include "IniFile.h"

#include <algorithm>

// For example, 0.5 becomes 1.0 and 800 becomes 500.0.
double ClampReadoutSize(double size) {
    return std::clamp(size, cMinReadoutSize, cMaxReadoutSize);
}

std::string AppSettingsPath(const std::string& folder) {
    return folder + "/" + cDROAppConfigFileName;
}

TAppSettings LoadAppSettings(const std::string& path, char decimalSeparator) {
    const TIniFile ini(path, decimalSeparator);
    TAppSettings s;
    // A problem is only recorded here; every key below is still read.
    s.LoadProblem = ini.LoadProblem();
    s.DisableSleepMode = ini.ReadBool("APP", "DisableSleepMode", false);
    s.ReconnectAutomatically = ini.ReadBool("APP", "ReconnectAutomatically", true);
    s.BTDeviceAddress = ini.ReadString("APP", "BTDeviceAddress", "");
    // A stored -5 becomes 0, so the operator marks each position; a stored 90000 becomes 60000.
    s.RunDwellMs =
        std::clamp(ini.ReadInteger("DivisionRun", "DwellTime_ms", 2000), 0, cMaxRunDwellMs);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string axis = "Axis" + std::to_string(i);
        s.AngleDms[i] = ini.ReadBool("ReadOut", axis + "AngleDMS", false);
        // The stored number is converted by ApproachFromInt, not cast directly to TApproach.
        s.Approach[i] = ApproachFromInt(ini.ReadInteger("ReadOut", axis + "ApproachDirection", 0));
    }
    s.mFSHorDRO1 = ini.ReadFloat("APPFonts", "FSHorDRO1", 60.0);
    s.mFSVerDRO1 = ini.ReadFloat("APPFonts", "FSVerDRO1", 60.0);
    s.mFSHorAddInfo1 = ini.ReadFloat("APPFonts", "FSHorAddInfo1", 60.0);
    s.mFSVerAddInfo1 = ini.ReadFloat("APPFonts", "FSVerAddInfo1", 60.0);
    s.mFSHorDivider = ini.ReadFloat("APPFonts", "FSHorDivider", 60.0);
    s.mFSVerDivider = ini.ReadFloat("APPFonts", "FSVerDivider", 60.0);
    s.mPanelHeightDRO_Landscape = ini.ReadFloat("APPFonts", "PanelHeightDRO_Landscape", 120.0);
    s.mPanelHeightDRO_Portrait = ini.ReadFloat("APPFonts", "PanelHeightDRO_Portrait", 120.0);
    return s;
}

void SaveAppSettings(const std::string& path, char decimalSeparator, const TAppSettings& s) {
    TIniFile ini(path, decimalSeparator);
    ini.WriteFloat("APPFonts", "FSHorDRO1", s.mFSHorDRO1);
    ini.WriteFloat("APPFonts", "FSVerDRO1", s.mFSVerDRO1);
    ini.WriteFloat("APPFonts", "FSHorAddInfo1", s.mFSHorAddInfo1);
    ini.WriteFloat("APPFonts", "FSVerAddInfo1", s.mFSVerAddInfo1);
    ini.WriteFloat("APPFonts", "FSHorDivider", s.mFSHorDivider);
    ini.WriteFloat("APPFonts", "FSVerDivider", s.mFSVerDivider);
    ini.WriteFloat("APPFonts", "PanelHeightDRO_Landscape", s.mPanelHeightDRO_Landscape);
    ini.WriteFloat("APPFonts", "PanelHeightDRO_Portrait", s.mPanelHeightDRO_Portrait);
    ini.WriteBool("APP", "DisableSleepMode", s.DisableSleepMode);
    ini.WriteBool("APP", "ReconnectAutomatically", s.ReconnectAutomatically);
    // An empty address writes no key at all.
    if (!s.BTDeviceAddress.empty())
        ini.WriteString("APP", "BTDeviceAddress", s.BTDeviceAddress);
    // The wake-lock flags and the three colours are written, although LoadAppSettings never reads
    // them back.
    ini.WriteInteger("ANDROID", "PowerManager_WakeLock", s.mWakeLockFlags);
    for (int i = 0; i < 3; ++i)
        ini.WriteInteger("APPFonts", "WarnLevel" + std::to_string(i) + "Color",
                         static_cast<std::int32_t>(s.WarnLevelColor[static_cast<std::size_t>(i)]));
    // the additions, after the original keys
    ini.WriteInteger("DivisionRun", "DwellTime_ms", s.RunDwellMs);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string axis = "Axis" + std::to_string(i);
        ini.WriteBool("ReadOut", axis + "AngleDMS", s.AngleDms[i]);
        ini.WriteInteger("ReadOut", axis + "ApproachDirection", static_cast<int>(s.Approach[i]));
    }
    ini.UpdateFile();
}
