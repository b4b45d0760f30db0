/*
 * Edits the system settings: read-out font sizes and panel heights for landscape and portrait, the
 * disable-sleep switch, a wake-lock choice, and the restoring of default parameters.
 * lbiAndroidSettingsClick loads the stored sizes with signals blocked. After that, each spin box
 * change sends one full landscape or portrait set to the host. That set combines the changed box
 * and the panel height box with the other two sizes as the app settings hold them. All handlers
 * run through the host's guard.
 */
#include "SystemSettingsPage.h"

#include "AppSettings.h"
#include "ControllerIntents.h"
#include "PageHost.h"
#include "Rounding.h"

#include <QSignalBlocker>

#include <utility>

TSystemSettingsPage::TSystemSettingsPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabANDROID"), QStringLiteral("System settings"), parent), FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnSetDefaultParams);
    // These two labels stay hidden.
    for (QLabel* itemLabel : {ui.lblDefaultGroup, ui.lblSetDefault})
        itemLabel->hide();
    const std::pair<QSpinBox*, QLabel*> sizes[] = {
        {ui.sbFSHorDRO1, ui.lblFSHorDRO1},       {ui.sbFSHorAddInfo1, ui.lblFSHorAddInfo1},
        {ui.sbFSHorDivider, ui.lblFSHorDivider}, {ui.sbLcdPanelHeightLS, ui.lblLcdPanelHeightLS},
        {ui.sbFSVerDRO1, ui.lblFSVerDRO1},       {ui.sbFSVerAddInfo1, ui.lblFSVerAddInfo1},
        {ui.sbFSVerDivider, ui.lblFSVerDivider}, {ui.sbLcdPanelHeightPO, ui.lblLcdPanelHeightPO}};
    for (const auto& [box, caption] : sizes) {
        // Names containing "Hor" or ending in "LS" count as landscape: sbLcdPanelHeightLS is
        // landscape, sbLcdPanelHeightPO portrait.
        const bool landscape = box->objectName().contains(QStringLiteral("Hor")) ||
                               box->objectName().endsWith(QStringLiteral("LS"));
        // E.g. a caption followed by " (landscape)", so the two orientations' boxes are told
        // apart.
        box->setAccessibleName(caption->text() + (landscape ? QStringLiteral(" (landscape)")
                                                            : QStringLiteral(" (portrait)")));
        box->setSuffix(QStringLiteral(" px"));
    }
    ui.cbWakeLock->addItems({QStringLiteral("CPU ON/screen OFF/ Keyb OFF"),
                             QStringLiteral("CPU ON/screen DIM/Keyb OFF"),
                             QStringLiteral("CPU ON/screen BRIGHT/Keyb OFF"),
                             QStringLiteral("CPU ON/screen BRIGHT/Keyb BRIGHT")});
    // Connects a box's valueChanged to a member handler through the host's guard.
    const auto bind = [this](QSpinBox* box, void (TSystemSettingsPage::*handler)()) {
        connect(box, &QSpinBox::valueChanged, this,
                FHost.Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(ui.sbFSHorDRO1, &TSystemSettingsPage::sbFSHorDRO1Change);
    // The panel height shares the DRO handler, which reads both the DRO box and the panel height
    // box.
    bind(ui.sbLcdPanelHeightLS, &TSystemSettingsPage::sbFSHorDRO1Change);
    bind(ui.sbFSHorAddInfo1, &TSystemSettingsPage::sbFSHorAddInfo1Change);
    bind(ui.sbFSHorDivider, &TSystemSettingsPage::sbFSHorDividerChange);
    bind(ui.sbFSVerDRO1, &TSystemSettingsPage::sbFSVerDRO1Change);
    bind(ui.sbLcdPanelHeightPO, &TSystemSettingsPage::sbFSVerDRO1Change);
    bind(ui.sbFSVerAddInfo1, &TSystemSettingsPage::sbFSVerAddInfo1Change);
    bind(ui.sbFSVerDivider, &TSystemSettingsPage::sbFSVerDividerChange);
    connect(ui.swDisableSleepMode, &QCheckBox::clicked, this,
            FHost.Guarded([this] { swDisableSleepModeSwitch(); }));
    // Any change of selection calls the handler; the chosen index is not passed on.
    connect(ui.cbWakeLock, &QComboBox::currentIndexChanged, this,
            FHost.Guarded([this] { cbWakeLockChange(); }));
    connect(ui.btnSetDefaultParams, &QPushButton::clicked, this,
            FHost.Guarded([this] { btnSetDefaultParamsClick(); }));
}

void TSystemSettingsPage::swDisableSleepModeSwitch() {
    FHost.SetDisableSleepMode(ui.swDisableSleepMode->isChecked());
}

void TSystemSettingsPage::cbWakeLockChange() {
    // Flags 0 are sent whatever entry is selected.
    FHost.SetWakeLockFlags(0);
}

void TSystemSettingsPage::btnSetDefaultParamsClick() {
    // Nothing is restored unless the operator confirms.
    if (!FHost.Confirm(QStringLiteral(
            "Return the dividers, position monitor settings and transmission of all three axes "
            "to their defaults?\n\nWork pieces, view mode and reference point stay.")))
        return;
    FHost.Intents().RestoreDefaults();
}

void TSystemSettingsPage::ShowSleepSetting(bool on) {
    // Showing the stored value sends nothing back to the host.
    const QSignalBlocker sleep(ui.swDisableSleepMode);
    ui.swDisableSleepMode->setChecked(on);
}

void TSystemSettingsPage::lbiAndroidSettingsClick() {
    const TAppSettings& s = FHost.AppSettings();
    ShowSleepSetting(s.DisableSleepMode);
    const std::pair<QSpinBox*, double> stored[] = {
        {ui.sbFSHorDRO1, s.mFSHorDRO1},
        {ui.sbFSVerDRO1, s.mFSVerDRO1},
        {ui.sbFSHorAddInfo1, s.mFSHorAddInfo1},
        {ui.sbFSVerAddInfo1, s.mFSVerAddInfo1},
        {ui.sbFSHorDivider, s.mFSHorDivider},
        {ui.sbFSVerDivider, s.mFSVerDivider},
        {ui.sbLcdPanelHeightLS, s.mPanelHeightDRO_Landscape},
        {ui.sbLcdPanelHeightPO, s.mPanelHeightDRO_Portrait}};
    // Each stored size is clamped, then rounded half to even before the int cast (24.5 → 24, 25.5
    // → 26); signals are blocked so loading writes nothing back.
    for (const auto& [box, value] : stored) {
        const QSignalBlocker blocker(box);
        box->setValue(static_cast<int>(RoundHalfEven(ClampReadoutSize(value))));
    }
    FHost.ShowPage(QStringLiteral("tabANDROID"));
    // Reset to the first entry after the page is shown, with signals blocked, so no wake-lock
    // flags are sent.
    const QSignalBlocker wakeLock(ui.cbWakeLock);
    ui.cbWakeLock->setCurrentIndex(0);
}

void TSystemSettingsPage::sbFSHorDRO1Change() {
    const TAppSettings& s = FHost.AppSettings();
    // The add-info and divider sizes come from the stored settings, not from their boxes; the
    // panel height comes from its box.
    FHost.SetLcdLandscapeFontSize(ui.sbFSHorDRO1->value(), s.mFSHorAddInfo1, s.mFSHorDivider,
                                  ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSHorAddInfo1Change() {
    const TAppSettings& s = FHost.AppSettings();
    // As above, only the add-info size is taken from its box.
    FHost.SetLcdLandscapeFontSize(s.mFSHorDRO1, ui.sbFSHorAddInfo1->value(), s.mFSHorDivider,
                                  ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSHorDividerChange() {
    const TAppSettings& s = FHost.AppSettings();
    // As above, only the divider size is taken from its box.
    FHost.SetLcdLandscapeFontSize(s.mFSHorDRO1, s.mFSHorAddInfo1, ui.sbFSHorDivider->value(),
                                  ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSVerDRO1Change() {
    const TAppSettings& s = FHost.AppSettings();
    // The portrait counterpart: the DRO box and the portrait panel height, the other two from the
    // stored settings.
    FHost.SetLcdPortraitFontSize(ui.sbFSVerDRO1->value(), s.mFSVerAddInfo1, s.mFSVerDivider,
                                 ui.sbLcdPanelHeightPO->value());
}

void TSystemSettingsPage::sbFSVerAddInfo1Change() {
    const TAppSettings& s = FHost.AppSettings();
    FHost.SetLcdPortraitFontSize(s.mFSVerDRO1, ui.sbFSVerAddInfo1->value(), s.mFSVerDivider,
                                 ui.sbLcdPanelHeightPO->value());
}

void TSystemSettingsPage::sbFSVerDividerChange() {
    const TAppSettings& s = FHost.AppSettings();
    FHost.SetLcdPortraitFontSize(s.mFSVerDRO1, s.mFSVerAddInfo1, ui.sbFSVerDivider->value(),
                                 ui.sbLcdPanelHeightPO->value());
}
