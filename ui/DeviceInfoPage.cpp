/*
 * Fills the controller page. A report reads the controller's identity and writes it to the pane
 * and the labels, then adds the host's compatibility verdict, the unique id and the parameters of
 * axes 0 to 2. The host supplies the intents, confirmation, page switching and the Guarded
 * wrapping of both button handlers. The boot loader jump asks first.
 */
#include "DeviceInfoPage.h"

#include "ControllerIntents.h"
#include "NumberBox.h"
#include "NumberPicture.h"
#include "PageHost.h"
#include "VersionInfo.h"

#include <cstdio>

namespace {
// The separator line between report blocks.
const std::string kDashes(32, '-');

// Eight upper-case hex digits with leading zeros, e.g. 0x1A2B gives "00001A2B". The buffer holds
// the eight digits and the terminator.
std::string Hex8(std::uint32_t word) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}
} // namespace

// Three item labels are hidden, and both buttons become page actions.
TDeviceInfoPage::TDeviceInfoPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabDeviceInformation"), QStringLiteral("Controller"), parent,
            TScrolling::Content), // the report's pane scrolls itself
      FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnGetDeviceInfo);
    AddAction(ui.btnJumpBootloader);
    for (QLabel* itemLabel : {ui.lblSearch, ui.lblBootLoader, ui.lblFirmwareUpdatesGroup})
        itemLabel->hide();
    connect(ui.btnGetDeviceInfo, &QPushButton::clicked, this,
            host.Guarded([this] { btnGetDeviceInfoClick(); }));
    connect(ui.btnJumpBootloader, &QPushButton::clicked, this,
            host.Guarded([this] { btnJumpBootloaderClick(); }));
}

void TDeviceInfoPage::Append(const std::string& line) {
    ui.meDeviceInfoDebug->appendPlainText(QString::fromStdString(line));
}

void TDeviceInfoPage::btnGetDeviceInfoClick() {
    TControllerIntents& intents = FHost.Intents();
    TDeviceInfo dc;
    // On failure, only the error line is appended: the old report and the labels stay as they
    // were, because the pane is cleared only after a successful read.
    if (intents.ReadDeviceInfo(dc) != DRO_SUCCESS) {
        Append("Error on  transfer");
        return;
    }
    ui.meDeviceInfoDebug->clear();
    // E.g. major 1, minor 2, patch 3 give "V1.2.3"; the hardware version has only two parts.
    const std::string firmware = "V" + std::to_string(dc.FirmwareMajorVersion) + "." +
                                 std::to_string(dc.FirmwareMinorVersion) + "." +
                                 std::to_string(dc.FirmwarePatchVersion);
    const std::string hardware = "V" + std::to_string(dc.HardwareMajorVersion) + "." +
                                 std::to_string(dc.HardwareMinorVersion);
    Append("Application version: " + GetAppVersionStr());
    Append(kDashes);
    Append("DRO controller information:");
    Append("Firmware name: " + dc.FirmwareName);
    Append("Firmware version: " + firmware);
    Append("Hardware version: " + hardware);
    Append("Compilation date: " + dc.CompilationDate);
    // Called before the closing dashes, so the verdict falls inside the identity block.
    FHost.CheckCompatibility(); // appends its verdict to this pane
    Append(kDashes);
    ui.lblFirmwareVersion->setText(QString::fromStdString(firmware));
    ui.lblHardwareVersion->setText(QString::fromStdString(hardware));
    ui.lblHardwareName->setText(QString::fromStdString(dc.FirmwareName));
    ui.lblAxisCount->setText(QString::number(dc.AxisCount));
    ui.lblCompilation->setText(QString::fromStdString(dc.CompilationDate));

    const TUID uid = intents.ReadUID(); // a refused request leaves the words 0
    // The three words are joined by colons.
    Append("UID: " + Hex8(uid.ID[0]) + ":" + Hex8(uid.ID[1]) + ":" + Hex8(uid.ID[2]));
    // Each axis whose parameters are read successfully gets a block; an axis that fails is skipped
    // without a line.
    for (std::uint8_t axis = 0; axis < 3; ++axis)
        if (intents.ReadAxisParams(axis))
            AppendAxisBlock(axis);
}

// Reads the intents' copy of the axis. Warn-level deviations are divided by 1000 (e.g. 2500 gives
// 2.5) before the "##0.#" picture with the locale's decimal point.
void TDeviceInfoPage::AppendAxisBlock(int axis) {
    const TDROAxis& a = FHost.Intents().Axis(axis);
    const TAxisParams& p = a.Params();
    const TTransmission& t = *p.Transmission;
    const TPositionMonitor& monitor = *p.PositionMonitor;
    const std::string point = LocaleDecimalPoint().toStdString();
    const auto picture = [&point](double value) {
        return FormatNumberPicture("##0.#", value, point);
    };
    Append(kDashes);
    Append("DRO controller parameters of Axis : " + a.Name());
    for (int level = 0; level < 3; ++level)
        Append("Warn level " + std::to_string(level) + ": " +
               picture(monitor.WarnLevel[level].Deviation / 1000.0) + " " + t.UnitText);
    Append("Buzzer frequency warn level rough: " + picture(monitor.WarnLevel[0].Frequency) +
           " mHz");
    Append("Buzzer frequency warn level fine: " + picture(monitor.WarnLevel[1].Frequency) + " mHz");
    Append("Transmission: ");
    Append("Numerator: " + std::to_string(t.Numerator));
    Append("Denominator: " + std::to_string(t.Denominator));
    Append("Encoder resolution: " + std::to_string(t.EncoderResolution) + " increments");
    Append("Dividers: ");
    // Lists all ten divider slots by index.
    for (int slot = 0; slot < 10; ++slot)
        Append("Divider index " + std::to_string(slot) + " divider value " +
               std::to_string(p.mGetDivider(slot)));
    Append(kDashes);
}

// The report is refreshed only while connected; the page is shown either way, with its earlier
// content when disconnected.
void TDeviceInfoPage::lbiDeviceClick() {
    if (FHost.Intents().Connected())
        btnGetDeviceInfoClick();
    FHost.ShowPage(QStringLiteral("tabDeviceInformation"));
}

void TDeviceInfoPage::btnJumpBootloaderClick() {
    // One stray tap would stop the measuring until the controller restarts: asked first.
    if (!FHost.Confirm(QStringLiteral("Put the controller into its boot loader?\n\nIt stops "
                                      "measuring until it is restarted, and the panel "
                                      "disconnects.")))
        return;
    FHost.Intents().EnterBootLoader(); // the window brings everything down with the link
}
