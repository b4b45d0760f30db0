#include "AppSettings.h"

#include "IniFile.h"

#include <algorithm>

double ClampReadoutSize(double size) {
    return std::clamp(size, cMinReadoutSize, cMaxReadoutSize);
}

std::string AppSettingsPath(const std::string& folder) {
    return folder + "/" + cDROAppConfigFileName;
}

TAppSettings LoadAppSettings(const std::string& path, char decimalSeparator) {
    const TIniFile ini(path, decimalSeparator);
    TAppSettings s;
    s.LoadProblem = ini.LoadProblem();
    s.DisableSleepMode = ini.ReadBool("APP", "DisableSleepMode", false);
    s.ReconnectAutomatically = ini.ReadBool("APP", "ReconnectAutomatically", true);
    s.BTDeviceAddress = ini.ReadString("APP", "BTDeviceAddress", "");
    s.FSHorDRO1 = ini.ReadFloat("APPFonts", "FSHorDRO1", 60.0);
    s.FSVerDRO1 = ini.ReadFloat("APPFonts", "FSVerDRO1", 60.0);
    s.FSHorAddInfo1 = ini.ReadFloat("APPFonts", "FSHorAddInfo1", 60.0);
    s.FSVerAddInfo1 = ini.ReadFloat("APPFonts", "FSVerAddInfo1", 60.0);
    s.FSHorDivider = ini.ReadFloat("APPFonts", "FSHorDivider", 60.0);
    s.FSVerDivider = ini.ReadFloat("APPFonts", "FSVerDivider", 60.0);
    s.PanelHeightDRO_Landscape = ini.ReadFloat("APPFonts", "PanelHeightDRO_Landscape", 120.0);
    s.PanelHeightDRO_Portrait = ini.ReadFloat("APPFonts", "PanelHeightDRO_Portrait", 120.0);
    return s;
}

void SaveAppSettings(const std::string& path, char decimalSeparator, const TAppSettings& s) {
    TIniFile ini(path, decimalSeparator);
    ini.WriteFloat("APPFonts", "FSHorDRO1", s.FSHorDRO1);
    ini.WriteFloat("APPFonts", "FSVerDRO1", s.FSVerDRO1);
    ini.WriteFloat("APPFonts", "FSHorAddInfo1", s.FSHorAddInfo1);
    ini.WriteFloat("APPFonts", "FSVerAddInfo1", s.FSVerAddInfo1);
    ini.WriteFloat("APPFonts", "FSHorDivider", s.FSHorDivider);
    ini.WriteFloat("APPFonts", "FSVerDivider", s.FSVerDivider);
    ini.WriteFloat("APPFonts", "PanelHeightDRO_Landscape", s.PanelHeightDRO_Landscape);
    ini.WriteFloat("APPFonts", "PanelHeightDRO_Portrait", s.PanelHeightDRO_Portrait);
    ini.WriteBool("APP", "DisableSleepMode", s.DisableSleepMode);
    ini.WriteBool("APP", "ReconnectAutomatically", s.ReconnectAutomatically);
    if (!s.BTDeviceAddress.empty())
        ini.WriteString("APP", "BTDeviceAddress", s.BTDeviceAddress);
    ini.WriteInteger("ANDROID", "PowerManager_WakeLock", s.WakeLockFlags);
    for (int i = 0; i < 3; ++i)
        ini.WriteInteger("APPFonts", "WarnLevel" + std::to_string(i) + "Color",
                         static_cast<std::int32_t>(s.WarnLevelColor[static_cast<std::size_t>(i)]));
    ini.UpdateFile();
}
