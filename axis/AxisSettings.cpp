// How the axis model is kept in the controller settings file (DROconfig.ini): sections are
// named after the axis, keys are written in a fixed order so that a file written from scratch
// always has the same layout.

#include "AxisErrors.h"
#include "AxisParams.h"
#include "DROAxis.h"
#include "IniFile.h"
#include "WorkPiece.h"

#include <exception>

namespace {

// Integer keys hold 32-bit values; unsigned fields travel as the same bits taken as signed.
std::int32_t AsSigned(std::uint32_t value) {
    // The conversion keeps the bits. For example, 4294967295 is written as -1, and AsUnsigned
    // turns -1 back into 4294967295.
    return static_cast<std::int32_t>(value);
}
std::uint32_t AsUnsigned(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Both arrays are indexed by warn level, so each must have at least MAX_WARN_LEVELS entries.
const char* const kWarnDeviation[] = {"Warnlevel0_Deviation", "Warnlevel1_Deviation",
                                      "Warnlevel2_Deviation"};
const char* const kWarnFrequency[] = {"Warnlevel0_Frequency", "Warnlevel1_Frequency",
                                      "Warnlevel2_Frequency"};

} // namespace

// The section is the axis name, ".W" and the id. For axis "A" and id 2 it is "A.W2", and
// LoadSettings rebuilds the same name.
int TWorkPiece::SaveSettings(TIniFile& ini, const std::string& AxisName) const {
    const std::string section = AxisName + ".W" + std::to_string(FID);
    ini.WriteString(section, "Name", FName);
    ini.WriteInteger(section, "ID", FID);
    ini.WriteInt64(section, "IntValue", FIntValue);
    ini.WriteFloat(section, "Value", FValue);
    ini.WriteInteger(section, "ReferenceID", FReferenceID);
    return 0;
}

int TWorkPiece::LoadSettings(const TIniFile& ini, const std::string& AxisName) {
    // The id is not read: it stays the index given at creation, the number in the section.
    const std::string section = AxisName + ".W" + std::to_string(FID);
    FName = ini.ReadString(section, "Name", "Work piece");
    FValue = ini.ReadFloat(section, "Value", 0.0);
    FIntValue = ini.ReadInt64(section, "IntValue", 0);
    // Only the low byte of the stored value is kept, so a stored 300 becomes 44. GetW0IntValue
    // accepts only the two special ids or a list index.
    FReferenceID = static_cast<std::uint8_t>(ini.ReadInteger(section, "ReferenceID", cWP_M0ID));
    return 0;
}

// The sections are written in this order: transmission, settings, position monitor, DRO, current
// work piece, the work pieces, and then ViewMode back into the DRO section.
int TAxisParams::SaveSettings(TIniFile& ini, const std::string& AxisName) const {
    const std::string transmission = AxisName + "Transmission";
    ini.WriteInteger(transmission, "EncoderResolution", AsSigned(Transmission->EncoderResolution));
    ini.WriteInteger(transmission, "Numerator", AsSigned(Transmission->Numerator));
    ini.WriteInteger(transmission, "Denominator", AsSigned(Transmission->Denominator));
    ini.WriteString(transmission, "UnitText", Transmission->UnitText);
    ini.WriteString(transmission, "UnitTextShort", Transmission->UnitTextShort);
    ini.WriteString(transmission, "LCDValueFormat", Transmission->LCDValueFormat);
    ini.WriteString(transmission, "LCDDividerFormat", Transmission->LCDDividerFormat);

    const std::string settings = AxisName + "Settings";
    ini.WriteInteger(settings, "CurrentDividerIndex", CurrentDividerIndex);
    ini.WriteInteger(settings, "CurrentW0Index", CurrentW0Index);

    const std::string monitor = AxisName + "PositionMonitor";
    for (int i = 0; i < MAX_WARN_LEVELS; ++i)
        ini.WriteInteger(monitor, kWarnDeviation[i],
                         AsSigned(PositionMonitor->WarnLevel[i].Deviation));
    for (int i = 0; i < MAX_WARN_LEVELS; ++i)
        ini.WriteInteger(monitor, kWarnFrequency[i], PositionMonitor->WarnLevel[i].Frequency);

    const std::string dro = AxisName + "DRO";
    ini.WriteInteger(dro, "CustomDivider", FDividerAry[cCUSTOM_DIVIDER_IDX]);
    ini.WriteInteger(AxisName + ".CurrentW0", "CurrentW0xID",
                     CurrentW0x ? CurrentW0x->CurrentID() : 0);
    for (const auto& piece : W0xList)
        piece->SaveSettings(ini, AxisName);
    // LoadSettings treats any text other than "vmDEGREE" as divider mode, so this spelling comes
    // back as vmDIVIDER.
    ini.WriteString(dro, "ViewMode", ViewMode == vmDEGREE ? "vmDEGREE" : "vmDIVIDDER");
    return 0;
}

int TAxisParams::LoadSettings(const TIniFile& ini, const std::string& AxisName) {
    const std::string transmission = AxisName + "Transmission";
    TTransmission& t = *Transmission;
    // Missing keys take these defaults. The unsigned ratio and resolution fields go through the
    // same bit conversion that SaveSettings uses.
    t.EncoderResolution = AsUnsigned(ini.ReadInteger(transmission, "EncoderResolution", 7200));
    t.Numerator = AsUnsigned(ini.ReadInteger(transmission, "Numerator", 1));
    t.Denominator = AsUnsigned(ini.ReadInteger(transmission, "Denominator", 1));
    t.UnitText = ini.ReadString(transmission, "UnitText", "degree");
    t.UnitTextShort = ini.ReadString(transmission, "UnitTextShort", "\xC2\xB0");
    t.LCDValueFormat = ini.ReadString(transmission, "LCDValueFormat", "##0.00");
    t.LCDDividerFormat = ini.ReadString(transmission, "LCDDividerFormat", "##0.000");
    // A zero term read from the file becomes 1, so a loaded transmission never holds a zero
    // Denominator. mGetResolution would otherwise raise EZeroDivide.
    if (t.Denominator == 0)
        t.Denominator = 1;
    if (t.Numerator == 0)
        t.Numerator = 1;

    const std::string settings = AxisName + "Settings";
    // Both indexes keep only their low byte. CurrentW0Index is checked by SetWCurrent further
    // down, and CurrentDividerIndex is not checked here.
    CurrentDividerIndex =
        static_cast<std::uint8_t>(ini.ReadInteger(settings, "CurrentDividerIndex", 0));
    CurrentW0Index = static_cast<std::uint8_t>(ini.ReadInteger(settings, "CurrentW0Index", 0));

    const std::string monitor = AxisName + "PositionMonitor";
    // These are the defaults for warn levels 0, 1 and 2, in the same order as the key names.
    static constexpr std::uint32_t kDeviation[] = {500, 1500, 3000};
    static constexpr std::int32_t kFrequency[] = {7000, 1500, 300};
    for (int i = 0; i < MAX_WARN_LEVELS; ++i)
        PositionMonitor->WarnLevel[i].Deviation =
            AsUnsigned(ini.ReadInteger(monitor, kWarnDeviation[i], AsSigned(kDeviation[i])));
    for (int i = 0; i < MAX_WARN_LEVELS; ++i)
        PositionMonitor->WarnLevel[i].Frequency =
            ini.ReadInteger(monitor, kWarnFrequency[i], kFrequency[i]);
    // Only the custom divider slot is read back, and its value is cut to 16 bits. The other slots
    // keep the values SetDefaultValues gave them.
    FDividerAry[cCUSTOM_DIVIDER_IDX] =
        static_cast<std::uint16_t>(ini.ReadInteger(AxisName + "DRO", "CustomDivider", 100));

    for (auto& piece : W0xList)
        piece->LoadSettings(ini, AxisName);

    // A damaged index must not stop the rest of the axis from loading: the next save would
    // otherwise overwrite the values not yet read with defaults.
    std::exception_ptr badIndex;
    try {
        // On a bad index, W0 becomes current so CurrentW0x stays valid, and the error is held
        // until ViewMode is read.
        SetWCurrent(CurrentW0Index);
    } catch (const EAxisError&) {
        badIndex = std::current_exception();
        SetWCurrent(0);
    }

    // Only the exact spelling means degrees; anything else, the written "vmDIVIDDER" included,
    // means divider positions.
    ViewMode = ini.ReadString(AxisName + "DRO", "ViewMode", "vmDEGREE") == "vmDEGREE" ? vmDEGREE
                                                                                      : vmDIVIDER;
    // SetWCurrent(0) has already reset CurrentW0Index to 0, so the model is consistent when the
    // error is raised.
    if (badIndex)
        std::rethrow_exception(badIndex);
    return 0;
}

int TDROAxis::SaveSettings(TIniFile& ini) const {
    FParams->SaveSettings(ini, mName);
    const std::string dro = mName + "DRO";
    ini.WriteInteger(dro, "CurrentW0Index", FParams->CurrentW0Index);
    // The masked bit is written, so the value is nonzero rather than always 1 when the buzzer is
    // on. LoadSettings treats any nonzero value as on.
    ini.WriteInteger(dro, "Buzzer", FDROInfo->Flags & flBUZZER_ENABLED);
    ini.WriteInt64(dro, "R0x", FParams->R0x);
    return 0;
}

// The parameter error is held so that Buzzer and R0x are still loaded. R0x is set after the
// parameter set, so GetW0IntValue sees the loaded value.
int TDROAxis::LoadSettings(const TIniFile& ini) {
    std::exception_ptr badIndex;
    try {
        FParams->LoadSettings(ini, mName);
    } catch (const EAxisError&) {
        badIndex = std::current_exception();
    }
    const std::string dro = mName + "DRO";
    if (ini.ReadInteger(dro, "Buzzer", 0) != 0)
        FDROInfo->Flags |= flBUZZER_ENABLED;
    else
        FDROInfo->Flags &= static_cast<std::uint8_t>(~flBUZZER_ENABLED);
    FParams->R0x = ini.ReadInt64(dro, "R0x", 0);
    if (badIndex)
        std::rethrow_exception(badIndex);
    return 0;
}
