/*
 * Tests the controller settings file that SaveControllerSettings and LoadControllerSettings share
 * for one link record and three axes. The cases cover the exact layout of a fresh file, a round
 * trip of every field under a decimal-comma locale, defaults when the file is missing, and the
 * reporting and keeping of damaged or unreadable files. They also cover how stored text narrows
 * into typed fields and that unknown keys survive a save. Every test works through a Panel, which
 * owns a temporary folder, the link record and three axes. Saves and loads always take the decimal
 * separator explicitly.
 */
#include "AtomicFile.h"
#include "CommaLocale.h"
#include "IniFile.h"
#include "TempFolder.h"
#include "uDROAxis.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

// Three axes named as the controller link names them, and their file in a temporary folder.
struct Panel {
    // Section names are built from these axis names, such as "DROAxis_0Transmission", so the file
    // text depends on them.
    Panel() {
        for (int i = 0; i < 3; ++i)
            axes[i].SetName("DROAxis_" + std::to_string(i));
    }
    // Save takes const pointers and Load mutable ones. Both arrays list the axes in index order,
    // which fixes the order of the sections.
    std::array<const TDROAxis*, 3> Const() const { return {&axes[0], &axes[1], &axes[2]}; }
    std::array<TDROAxis*, 3> Mutable() { return {&axes[0], &axes[1], &axes[2]}; }

    void Save(char separator = '.') { SaveControllerSettings(path, separator, link, Const()); }
    void Load(char separator = '.') { LoadControllerSettings(path, separator, link, Mutable()); }
    void LoadText(const std::string& text, char separator = '.') {
        WriteWholeFile(path, text);
        Load(separator);
    }

    TempFolder folder;
    // path is built from folder, which works only because folder is declared, and so initialised,
    // first.
    const std::string path = ControllerSettingsPath(folder.path());
    TLinkSettings link;
    std::array<TDROAxis, 3> axes;
};

// The fixture mixes gtest's Test with Panel, so TEST_F bodies use path, link, axes, Save and Load
// directly.
class ControllerSettings : public testing::Test, public Panel {};

// Empty lines are dropped, so blank lines between sections do not count when layouts are compared.
// getline removes only the '\n'.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

TEST_F(ControllerSettings, FileWrittenFromScratchHasTheFixedLayout) {
    // flPOS_OK is not written. Axis 0's Buzzer holds only the buzzer bit, as 8, and the other axes
    // write 0.
    axes[0].mSetFlags(flBUZZER_ENABLED | flPOS_OK);
    Save();
    // The file begins with the connection and link settings. The per-axis groups then follow in
    // axis order, each followed by its four work pieces.
    std::vector<std::string> expected = {"[Connection]", "BTDeviceName=MIRVO_DRO", "[Settings]",
                                         "ControllerBuzzer=0", "TimerInterval=100"};
    for (int a = 0; a < 3; ++a) {
        const std::string n = "DROAxis_" + std::to_string(a);
        const std::vector<std::string> axis = {"[" + n + "Transmission]",
                                               "EncoderResolution=7200",
                                               "Numerator=1",
                                               "Denominator=1",
                                               "UnitText=degree",
                                               "UnitTextShort=\xC2\xB0",
                                               "LCDValueFormat=##0.00",
                                               "LCDDividerFormat=##0.000",
                                               "[" + n + "Settings]",
                                               "CurrentDividerIndex=0",
                                               "CurrentW0Index=0",
                                               "[" + n + "PositionMonitor]",
                                               "Warnlevel0_Deviation=500",
                                               "Warnlevel1_Deviation=1500",
                                               "Warnlevel2_Deviation=3000",
                                               "Warnlevel0_Frequency=7000",
                                               "Warnlevel1_Frequency=1500",
                                               "Warnlevel2_Frequency=300",
                                               "[" + n + "DRO]",
                                               "CustomDivider=100",
                                               "ViewMode=vmDEGREE",
                                               "CurrentW0Index=0",
                                               a == 0 ? "Buzzer=8" : "Buzzer=0",
                                               "R0x=0",
                                               "[" + n + ".CurrentW0]",
                                               "CurrentW0xID=0"};
        expected.insert(expected.end(), axis.begin(), axis.end());
        for (int w = 0; w < 4; ++w) {
            const std::vector<std::string> piece = {"[" + n + ".W" + std::to_string(w) + "]",
                                                    "Name=Work piece " + std::to_string(w),
                                                    "ID=" + std::to_string(w),
                                                    "IntValue=0",
                                                    "Value=0",
                                                    "ReferenceID=5"};
            expected.insert(expected.end(), piece.begin(), piece.end());
        }
    }
    // The whole line sequence is compared, so order, spelling and every default value are checked
    // together.
    EXPECT_EQ(Lines(ReadWholeFile(path)), expected);
}

// Under a process locale with a decimal comma, as Qt sets it from a German environment: the
// file's separator is the one passed in, never the C library's.
TEST_F(ControllerSettings, EveryFieldSurvivesASaveAndALoad) {
    // The locale is switched before any save and restored when the test ends. The assertion stops
    // the test where no comma locale could be set.
    const CommaLocale locale;
    ASSERT_TRUE(CommaLocale::Active());
    // A non-ASCII device name, the buzzer on and a 250 ms interval. These three fields are checked
    // after loading.
    link = {"Workshop DRO \xC3\xA4", true, 250};
    for (int a = 0; a < 3; ++a) {
        TDROAxis& axis = axes[a];
        TAxisParams& p = axis.Params();
        TTransmission& t = *p.Transmission;
        // 3000000000 and the 4000000000 deviations exceed signed 32 bits. The negative frequencies
        // test the sign, so the widths must survive both ways.
        t.EncoderResolution = 3000000000u + a;
        t.Numerator = 40 + a;
        t.Denominator = 3;
        t.UnitText = "Grad " + std::to_string(a);
        t.UnitTextShort = "\xE2\x80\xB3";
        t.LCDValueFormat = "##0.0";
        t.LCDDividerFormat = "0.##";
        p.CurrentDividerIndex = 9;
        for (int w = 0; w < 3; ++w) {
            p.PositionMonitor->WarnLevel[w].Deviation = 4000000000u + w;
            p.PositionMonitor->WarnLevel[w].Frequency = -1000 - w;
        }
        p.mSetDivider(9, 65535);
        for (int w = 0; w < 4; ++w) {
            TWorkPiece& piece = *p.W0xList[w];
            piece.SetName("Piece \xC3\x9F " + std::to_string(w));
            piece.FSetValue(-12.375 * (w + 1) + a);
            // 2^40 + 5 − 3w needs more than 32 bits. The reference ids cycle through 0 to 5,
            // covering W0–W3, R0 and M0.
            piece.SetIntValue((std::int64_t{1} << 40) + 5 - w * 3);
            piece.SetReferenceID(static_cast<std::uint8_t>((w + a) % 6));
        }
        // R0x is negative and beyond 32 bits, and it differs per axis so a mix-up between axes
        // shows.
        p.R0x = -((std::int64_t{1} << 45) + a);
        p.ViewMode = vmDIVIDER;
        // The axes select W1, W2 and W3, so the current index must be loaded per axis.
        axis.SetWCurrent(static_cast<std::uint8_t>(a + 1));
        axis.mSetFlags(flBUZZER_ENABLED);
    }
    // The same data is saved with ',', then '.', then ',' again. The text follows the argument
    // each time, not the locale, and the last comma save is the one loaded.
    Save(',');
    EXPECT_NE(ReadWholeFile(path).find("Value=-12,375"), std::string::npos);
    Save('.');
    EXPECT_NE(ReadWholeFile(path).find("Value=-12.375"), std::string::npos);
    Save(',');

    Panel fresh;
    // The load uses the same ',' separator as the final save. A fresh Panel ensures nothing is
    // left over from the originals.
    LoadControllerSettings(path, ',', fresh.link, fresh.Mutable());
    EXPECT_EQ(fresh.link.BTDeviceName, link.BTDeviceName);
    EXPECT_EQ(fresh.link.ControllerBuzzer, true);
    EXPECT_EQ(fresh.link.TimerInterval, 250);
    for (int a = 0; a < 3; ++a) {
        const TAxisParams& want = axes[a].Params();
        const TAxisParams& got = fresh.axes[a].Params();
        SCOPED_TRACE("axis " + std::to_string(a));
        const TTransmission &wt = *want.Transmission, &gt = *got.Transmission;
        EXPECT_EQ(gt.EncoderResolution, wt.EncoderResolution);
        EXPECT_EQ(gt.Numerator, wt.Numerator);
        EXPECT_EQ(gt.Denominator, wt.Denominator);
        EXPECT_EQ(gt.UnitText, wt.UnitText);
        EXPECT_EQ(gt.UnitTextShort, wt.UnitTextShort);
        EXPECT_EQ(gt.LCDValueFormat, wt.LCDValueFormat);
        EXPECT_EQ(gt.LCDDividerFormat, wt.LCDDividerFormat);
        EXPECT_EQ(got.CurrentDividerIndex, 9);
        EXPECT_EQ(got.CurrentW0Index, a + 1);
        EXPECT_EQ(got.CurrentW0x, got.W0xList[a + 1].get());
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(got.PositionMonitor->WarnLevel[w].Deviation,
                      want.PositionMonitor->WarnLevel[w].Deviation);
            EXPECT_EQ(got.PositionMonitor->WarnLevel[w].Frequency,
                      want.PositionMonitor->WarnLevel[w].Frequency);
        }
        EXPECT_EQ(got.mGetDivider(9), 65535);
        for (int w = 0; w < 4; ++w) {
            EXPECT_EQ(got.W0xList[w]->Name(), want.W0xList[w]->Name());
            // The values, such as −12.375 and −23.75, are exact in binary, so comparing the
            // doubles for equality is sound here.
            EXPECT_EQ(got.W0xList[w]->Value(), want.W0xList[w]->Value());
            EXPECT_EQ(got.W0xList[w]->IntValue(), want.W0xList[w]->IntValue());
            EXPECT_EQ(got.W0xList[w]->ReferenceID(), want.W0xList[w]->ReferenceID());
        }
        EXPECT_EQ(got.R0x, want.R0x);
        EXPECT_EQ(got.ViewMode, vmDIVIDER);
        // Only the buzzer bit was set before saving, so the loaded flags must be exactly that bit.
        EXPECT_EQ(fresh.axes[a].mGetFlags(), flBUZZER_ENABLED);
    }
}

TEST_F(ControllerSettings, MissingFileLeavesDefaultsWithTheLoadDefaultName) {
    // Nothing is written beforehand, so the file does not exist.
    Load();
    EXPECT_EQ(link.BTDeviceName, "MIRVO_DRO");
    EXPECT_FALSE(link.ControllerBuzzer);
    EXPECT_EQ(link.TimerInterval, 100);
    for (const TDROAxis& axis : axes) {
        // After a load without a file, a piece is named "Work piece" with no number. A new axis
        // uses "Work piece 2".
        EXPECT_EQ(axis.Params().W0xList[2]->Name(), "Work piece");
        EXPECT_EQ(axis.Params().W0xList[2]->CurrentID(), 2);
        EXPECT_EQ(axis.mGetEncoderResolution(), 7200u);
        EXPECT_EQ(axis.Params().mGetDivider(9), 100);
        EXPECT_EQ(axis.Params().ViewMode, vmDEGREE);
    }
}

// Collects every file in the folder whose name starts with the damaged-copy prefix of
// DROconfig.ini.
std::vector<std::string> DamagedCopies(const TempFolder& folder) {
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().starts_with("DROconfig.ini.damaged-"))
            copies.push_back(entry.path().string());
    return copies;
}

// A damaged file is reported naming the file, what can be read is loaded, and the first save
// keeps the old file beside it; from then on two saves give the same text.
TEST_F(ControllerSettings, DamagedFileIsReportedLoadedAsFarAsPossibleAndKept) {
    // The explicit length keeps the single NUL byte; a plain string literal would give an empty
    // string.
    const std::string nul("\0", 1);
    // Each pair is the reason text expected inside the message and the file content. Every file
    // still carries R0x=123456 in DROAxis_0DRO where the reader can reach it. In the third file
    // the NUL inside the value is dropped, so it still reads 123456. The last file is 2 MiB of ';'
    // characters, so its later R0x=7 lies beyond the first MiB and is never read.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"NUL bytes", "[Settings]\nTimerInterval=250\n" + nul + "\n[DROAxis_0DRO]\nR0x=123456\n"},
        {"a section line without \"]\"",
         "[5\nfoo=1\n[Settings]\nTimerInterval=250\n[DROAxis_0DRO]\nR0x=123456\n"},
        {"NUL bytes, a section line without \"]\"",
         "[Settings\nTimerInterval=250\n[DROAxis_0DRO]\nR0x=1234" + nul + "56\n"},
        // the reader skips the signature; the check must see the line behind it
        {"a section line without \"]\"", "\xEF\xBB\xBF[A\nB=1\n[DROAxis_0DRO]\nR0x=123456\n"},
        {"a section line without \"]\"",
         "\xEF\xBB\xBF[A\n\xEF\xBB\xBF[A\nB=1\n[DROAxis_0DRO]\nR0x=123456\n"},
        {"a section line without \"]\"", // a key behind a signature: no section once saved
         "[A\n \xEF\xBB\xBF[x=1\n[DROAxis_0DRO]\nR0x=123456\n"},
        // a runaway file: what fits the first MiB is loaded, the rest is not even read
        {"larger than 1 MiB, only its beginning was read",
         "[DROAxis_0DRO]\nR0x=123456\n" + std::string(2 << 20, ';') + "\nR0x=7\n"},
    };
    for (const auto& [damage, text] : files) {
        Panel panel;
        WriteWholeFile(panel.path, text);
        // Load throws ESettingsFileError only after loading what it could, which the R0x check
        // after the catch confirms.
        try {
            panel.Load();
            ADD_FAILURE() << "not reported: " << damage;
        } catch (const ESettingsFileError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "The file " + panel.path + " is damaged (" + damage + ")");
        }
        EXPECT_EQ(panel.axes[0].Params().R0x, 123456) << damage;
        // The first save after a damaged load leaves exactly one copy holding the original bytes
        // unchanged.
        panel.Save();
        const auto copies = DamagedCopies(panel.folder);
        ASSERT_EQ(copies.size(), 1u) << damage;
        EXPECT_EQ(ReadWholeFile(copies[0]), text);
        const std::string once = ReadWholeFile(panel.path);
        EXPECT_NE(once.find("R0x=123456"), std::string::npos);
        // The saved file loads without a report, a second save gives identical text, and no
        // further copy appears. Each case uses its own Panel and folder, so the copies are counted
        // per case.
        panel.Load(); // sound now: nothing reported
        panel.Save();
        EXPECT_EQ(ReadWholeFile(panel.path), once) << damage;
        EXPECT_EQ(DamagedCopies(panel.folder).size(), 1u);
    }
}

// The name for the damaged copy is taken (an earlier copy, or any file): the copy goes under a
// free name and nothing that was there is lost.
TEST_F(ControllerSettings, DamagedCopyNeverReplacesAnotherFile) {
    const std::string damaged = "[Settings\nTimerInterval=250\n";
    WriteWholeFile(path, damaged);
    std::vector<std::string> others;
    // Occupies the stamped copy names for the current second and the three after it. A copy made
    // during the test therefore finds its likely name already taken.
    const std::time_t now = std::time(nullptr);
    for (std::time_t second = now; second <= now + 3; ++second) {
        std::tm local{};
        ::localtime_r(&second, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        const std::string name = path + ".damaged-" + stamp;
        WriteWholeFile(name, "earlier copy " + name);
        others.push_back(name);
    }
    // The missing "]" makes the load report the damage.
    EXPECT_THROW(Load(), ESettingsFileError);
    Save();
    // Every earlier file keeps its own text, and exactly one copy holds the damaged content.
    for (const std::string& name : others)
        EXPECT_EQ(ReadWholeFile(name), "earlier copy " + name);
    int copies = 0;
    for (const std::string& name : DamagedCopies(folder))
        copies += ReadWholeFile(name) == damaged;
    EXPECT_EQ(copies, 1);
}

TEST_F(ControllerSettings, UnreadableFileIsReportedAndNotReplaced) {
    // A folder stands where the file should be. Reading fails with the system's reason in the
    // message, and saving throws EFileWriteError instead of replacing the folder, whose content
    // survives.
    std::filesystem::create_directory(path); // a folder where the file should be
    WriteWholeFile(path + "/inside", "x");
    try {
        Load();
        ADD_FAILURE() << "not reported";
    } catch (const ESettingsFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot read file " + path + ": Is a directory");
    }
    EXPECT_THROW(Save(), EFileWriteError);
    EXPECT_EQ(ReadWholeFile(path + "/inside"), "x");
}

// An interval below 1 ms would never poll (negative) or poll as fast as the link answers (0).
TEST_F(ControllerSettings, PollIntervalBelowOneLoadsAsTheDefault) {
    // −5, 0 and INT_MIN load as the default 100. 1 and 250 are kept as written.
    for (const auto& [text, interval] : std::vector<std::pair<std::string, int>>{
             {"-5", 100}, {"0", 100}, {"1", 1}, {"250", 250}, {"-2147483648", 100}}) {
        LoadText("[Settings]\nTimerInterval=" + text + "\n");
        EXPECT_EQ(link.TimerInterval, interval) << text;
    }
}

// One key of axis 1 stored by hand, and what it loads as.
struct KeyCase {
    const char* section; // appended to "DROAxis_1"
    const char* line;
    const char* expect; // description of the loaded value, compared with Loaded()
};

// Maps the key of a stored line to a text form of the field it loaded into. Work-piece keys read
// W0, CustomDivider reads slot 9, and an unknown key gives "?". Doubles go through std::to_string,
// hence "12.500000".
std::string Loaded(const TDROAxis& axis, const std::string& line) {
    const TAxisParams& p = axis.Params();
    const std::string key = line.substr(0, line.find('='));
    if (key == "EncoderResolution")
        return std::to_string(axis.mGetEncoderResolution());
    if (key == "Numerator")
        return std::to_string(p.Transmission->Numerator);
    if (key == "Denominator")
        return std::to_string(p.Transmission->Denominator);
    if (key == "UnitText")
        return p.Transmission->UnitText;
    if (key == "CurrentDividerIndex")
        return std::to_string(p.CurrentDividerIndex);
    if (key == "CustomDivider")
        return std::to_string(p.mGetDivider(9));
    if (key == "ViewMode")
        return p.ViewMode == vmDEGREE ? "degree" : "divider";
    if (key == "Buzzer")
        return std::to_string(axis.mGetFlags());
    if (key == "ReferenceID")
        return std::to_string(p.W0xList[0]->ReferenceID());
    if (key == "Value")
        return std::to_string(p.W0xList[0]->Value());
    if (key == "IntValue")
        return std::to_string(p.W0xList[0]->IntValue());
    if (key == "R0x")
        return std::to_string(p.R0x);
    if (key == "Name")
        return p.W0xList[0]->Name();
    return "?";
}

// Numbers narrow to their field's width. −1294967296 read as 32 bits is 3000000000 unsigned.
// "$FFFFFFFF", "0x10" and "$10" are hex. A zero or unreadable Numerator or Denominator loads as 1.
// An overflowing or empty resolution keeps 7200. Text that is not UTF-8 keeps "degree".
TEST_F(ControllerSettings, StoredValuesLoadWithTheirNarrowingAndDefaults) {
    // CurrentDividerIndex 300 keeps its low 8 bits, 44. CustomDivider 65537 keeps its low 16 bits,
    // 1. ReferenceID 261 keeps its low 8 bits, 5. Only the exact text "vmDEGREE" loads as degree;
    // every other text loads as divider. Buzzer 1 and 8 set the buzzer bit; 0 and "on" clear it.
    // Under ',' both "12,5" and "12.5" read 12.5, while "1,2,3" reads 0.
    const KeyCase cases[] = {
        {"Transmission", "EncoderResolution=-1294967296", "3000000000"},
        {"Transmission", "EncoderResolution=$FFFFFFFF", "4294967295"},
        {"Transmission", "Numerator=0x10", "16"},
        {"Transmission", "Numerator=$10", "16"},
        {"Transmission", "Numerator=0", "1"},
        {"Transmission", "Denominator=0", "1"},
        {"Transmission", "Denominator=letters", "1"},
        {"Transmission", "EncoderResolution=123456789012345678901234567890", "7200"},
        {"Transmission", "EncoderResolution=", "7200"},
        {"Transmission", "UnitText=\xC3\x28", "degree"},
        {"Settings", "CurrentDividerIndex=300", "44"},
        {"DRO", "CustomDivider=65537", "1"},
        {"DRO", "ViewMode=vmDIVIDDER", "divider"},
        {"DRO", "ViewMode=vmDIVIDER", "divider"},
        {"DRO", "ViewMode=vmdegree", "divider"},
        {"DRO", "ViewMode=vmDEGREE", "degree"},
        {"DRO", "Buzzer=1", "8"},
        {"DRO", "Buzzer=8", "8"},
        {"DRO", "Buzzer=0", "0"},
        {"DRO", "Buzzer=on", "0"},
        {"DRO", "R0x=-5", "-5"},
        {"DRO", "R0x=1099511627781", "1099511627781"},
        {".W0", "ReferenceID=261", "5"},
        {".W0", "Value=12,5", "12.500000"},
        {".W0", "Value=12.5", "12.500000"},
        {".W0", "Value=1,2,3", "0.000000"},
        {".W0", "IntValue=1099511627781", "1099511627781"},
        {".W0", "IntValue=-5", "-5"},
        {".W0", "Name=", ""},
    };
    for (const KeyCase& c : cases) {
        Panel fresh;
        // flPOS_FINE is set beforehand, so the Buzzer cases can show that loading changes only the
        // buzzer bit.
        fresh.axes[1].mSetFlags(flPOS_FINE);
        // Each case is a one-key file for axis 1, loaded with ',' as the separator.
        fresh.LoadText(std::string("[DROAxis_1") + c.section + "]\n" + c.line + "\n", ',');
        std::string want = c.expect;
        if (std::string(c.line).starts_with("Buzzer"))
            want = std::to_string(std::stoi(want) | flPOS_FINE); // other flag bits stay
        EXPECT_EQ(Loaded(fresh.axes[1], c.line), want) << c.line;
    }
}

// Unsigned 32-bit values are written as signed 32-bit text, and 64-bit offsets are written in
// full. Buzzer keeps only the buzzer bit, so flPOS_ROUGH is dropped. The current index 2 appears
// under all three keys.
TEST_F(ControllerSettings, WidthsOfWrittenValues) {
    axes[0].mSetEncoderResolution(3000000000u);
    axes[0].Params().W0xList[0]->SetIntValue((std::int64_t{1} << 40) + 5);
    axes[0].Params().W0xList[1]->SetIntValue(-5);
    axes[0].Params().R0x = -3;
    axes[0].mSetFlags(flBUZZER_ENABLED | flPOS_ROUGH);
    axes[0].SetWCurrent(2);
    Save();
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("DROAxis_0Transmission", "EncoderResolution", ""), "-1294967296");
    EXPECT_EQ(ini.ReadString("DROAxis_0.W0", "IntValue", ""), "1099511627781");
    EXPECT_EQ(ini.ReadString("DROAxis_0.W1", "IntValue", ""), "-5");
    EXPECT_EQ(ini.ReadString("DROAxis_0DRO", "R0x", ""), "-3");
    EXPECT_EQ(ini.ReadString("DROAxis_0DRO", "Buzzer", ""), "8");
    EXPECT_EQ(ini.ReadString("DROAxis_0Settings", "CurrentW0Index", ""), "2");
    EXPECT_EQ(ini.ReadString("DROAxis_0DRO", "CurrentW0Index", ""), "2");
    EXPECT_EQ(ini.ReadString("DROAxis_0.CurrentW0", "CurrentW0xID", ""), "2");
}

// Only CurrentW0Index in the Settings section selects the piece. The DRO index 3 and CurrentW0xID
// 2 are ignored.
TEST_F(ControllerSettings, OnlyTheSettingsSectionSelectsTheCurrentWorkPiece) {
    LoadText("[DROAxis_0Settings]\nCurrentW0Index=1\n[DROAxis_0DRO]\nCurrentW0Index=3\n"
             "[DROAxis_0.CurrentW0]\nCurrentW0xID=2\n");
    EXPECT_EQ(axes[0].Params().CurrentW0x, axes[0].Params().W0xList[1].get());
}

// Axis 0's index 7 and axis 2's 260 (low 8 bits 4) are both out of bounds, yet one EAxisError
// comes only after all three axes are loaded. Axis 0 falls back to W0 and keeps its other keys.
TEST_F(ControllerSettings, BadWorkPieceIndexLosesNothingAndIsReportedOnce) {
    const std::string text =
        "[DROAxis_0Settings]\nCurrentW0Index=7\n"
        "[DROAxis_0DRO]\nViewMode=vmDIVIDDER\nBuzzer=8\nR0x=99\n"
        "[DROAxis_0.W3]\nIntValue=33\n"
        "[DROAxis_1Settings]\nCurrentW0Index=2\n"
        "[DROAxis_1DRO]\nR0x=11\n"
        "[DROAxis_2Settings]\nCurrentW0Index=260\n" // low 8 bits: 4, also out of bounds
        "[DROAxis_2Transmission]\nEncoderResolution=500\n";
    WriteWholeFile(path, text);
    int reports = 0;
    try {
        Load();
    } catch (const EAxisError& e) {
        ++reports;
        EXPECT_STREQ(e.what(), "Work piece index out of bounds");
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(axes[0].Params().CurrentW0x, axes[0].Params().W0xList[0].get());
    EXPECT_EQ(axes[0].mGetCurrentW0Index(), 0);
    EXPECT_EQ(axes[0].Params().ViewMode, vmDIVIDER);
    EXPECT_EQ(axes[0].mGetFlags(), flBUZZER_ENABLED);
    EXPECT_EQ(axes[0].Params().R0x, 99);
    EXPECT_EQ(axes[0].Params().W0xList[3]->IntValue(), 33);
    EXPECT_EQ(axes[1].mGetCurrentW0Index(), 2);
    EXPECT_EQ(axes[1].Params().R0x, 11);
    EXPECT_EQ(axes[2].mGetEncoderResolution(), 500u);

    // and the next save keeps what was loaded, with W0 as the current piece
    Save();
    // The saved file now holds 0 as axis 0's current index, and it keeps the other loaded values.
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("DROAxis_0Settings", "CurrentW0Index", -1), 0);
    EXPECT_EQ(ini.ReadInteger("DROAxis_0DRO", "R0x", -1), 99);
    EXPECT_EQ(ini.ReadInteger("DROAxis_2Transmission", "EncoderResolution", -1), 500);
}

// Keys and sections the loader does not use are written back unchanged. BTDeviceName is loaded and
// saved as "Other".
TEST_F(ControllerSettings, KeysOfOtherVersionsSurviveASave) {
    WriteWholeFile(path, "[Connection]\nBTDeviceName=Other\nPin=kept\n[Future]\nX=1\n");
    Load();
    Save();
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Connection", "BTDeviceName", ""), "Other");
    EXPECT_EQ(ini.ReadString("Connection", "Pin", ""), "kept");
    EXPECT_EQ(ini.ReadString("Future", "X", ""), "1");
}

} // namespace
