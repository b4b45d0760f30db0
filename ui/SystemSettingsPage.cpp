#include "SystemSettingsPage.h"

#include "AppSettings.h"
#include "DROMainForm.h"
#include "Rounding.h"

#include <QAction>
#include <QSignalBlocker>

#include <utility>

TSystemSettingsPage::TSystemSettingsPage(TmDROMainForm& form, QWidget* parent)
    : TPage(QStringLiteral("tabANDROID"), QStringLiteral("System settings"), parent), FForm(form) {
    ui.setupUi(Content());
    ui.cbWakeLock->addItems({QStringLiteral("CPU ON/screen OFF/ Keyb OFF"),
                             QStringLiteral("CPU ON/screen DIM/Keyb OFF"),
                             QStringLiteral("CPU ON/screen BRIGHT/Keyb OFF"),
                             QStringLiteral("CPU ON/screen BRIGHT/Keyb BRIGHT")});
    const auto bind = [this](QSpinBox* box, void (TSystemSettingsPage::*handler)()) {
        connect(box, &QSpinBox::valueChanged, this,
                FForm.Guarded([this, handler] { (this->*handler)(); }));
    };
    bind(ui.sbFSHorDRO1, &TSystemSettingsPage::sbFSHorDRO1Change);
    bind(ui.sbLcdPanelHeightLS, &TSystemSettingsPage::sbFSHorDRO1Change);
    bind(ui.sbFSHorAddInfo1, &TSystemSettingsPage::sbFSHorAddInfo1Change);
    bind(ui.sbFSHorDivider, &TSystemSettingsPage::sbFSHorDividerChange);
    bind(ui.sbFSVerDRO1, &TSystemSettingsPage::sbFSVerDRO1Change);
    bind(ui.sbLcdPanelHeightPO, &TSystemSettingsPage::sbFSVerDRO1Change);
    bind(ui.sbFSVerAddInfo1, &TSystemSettingsPage::sbFSVerAddInfo1Change);
    bind(ui.sbFSVerDivider, &TSystemSettingsPage::sbFSVerDividerChange);
    connect(ui.swDisableSleepMode, &QCheckBox::clicked, this,
            FForm.Guarded([this] { swDisableSleepModeSwitch(); }));
    connect(ui.cbWakeLock, &QComboBox::currentIndexChanged, this,
            FForm.Guarded([this] { cbWakeLockChange(); }));
    connect(ui.btnSetDefaultParams, &QPushButton::clicked, this,
            FForm.Guarded([this] { btnSetDefaultParamsClick(); }));
}

void TSystemSettingsPage::swDisableSleepModeSwitch() {
    FForm.DisableSleepMode = ui.swDisableSleepMode->isChecked();
    FForm.SetSleep(FForm.DisableSleepMode);
}

void TSystemSettingsPage::cbWakeLockChange() {
    FForm.mWakeLockFlags = 0;
}

void TSystemSettingsPage::btnSetDefaultParamsClick() {
    if (!FForm.Confirm(QStringLiteral(
            "Return the dividers, position monitor settings and transmission of all three axes "
            "to their defaults?\n\nWork pieces, view mode and reference point stay.")))
        return;
    FForm.DROController().SetDefaultValues();
}

void TSystemSettingsPage::lbiAndroidSettingsClick() {
    {
        const QSignalBlocker sleep(ui.swDisableSleepMode);
        ui.swDisableSleepMode->setChecked(FForm.DisableSleepMode);
    }
    const std::pair<QSpinBox*, double> stored[] = {
        {ui.sbFSHorDRO1, FForm.mFSHorDRO1},
        {ui.sbFSVerDRO1, FForm.mFSVerDRO1},
        {ui.sbFSHorAddInfo1, FForm.mFSHorAddInfo1},
        {ui.sbFSVerAddInfo1, FForm.mFSVerAddInfo1},
        {ui.sbFSHorDivider, FForm.mFSHorDivider},
        {ui.sbFSVerDivider, FForm.mFSVerDivider},
        {ui.sbLcdPanelHeightLS, FForm.mPanelHeightDRO_Landscape},
        {ui.sbLcdPanelHeightPO, FForm.mPanelHeightDRO_Portrait}};
    for (const auto& [box, value] : stored) {
        const QSignalBlocker blocker(box);
        box->setValue(static_cast<int>(RoundHalfEven(ClampReadoutSize(value))));
    }
    FForm.ChangeAction(QStringLiteral("tabANDROID"))->trigger();
    const QSignalBlocker wakeLock(ui.cbWakeLock);
    ui.cbWakeLock->setCurrentIndex(0);
}

void TSystemSettingsPage::sbFSHorDRO1Change() {
    FForm.SetLcdLandscapeFontSize(ui.sbFSHorDRO1->value(), FForm.mFSHorAddInfo1,
                                  FForm.mFSHorDivider, ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSHorAddInfo1Change() {
    FForm.SetLcdLandscapeFontSize(FForm.mFSHorDRO1, ui.sbFSHorAddInfo1->value(),
                                  FForm.mFSHorDivider, ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSHorDividerChange() {
    FForm.SetLcdLandscapeFontSize(FForm.mFSHorDRO1, FForm.mFSHorAddInfo1,
                                  ui.sbFSHorDivider->value(), ui.sbLcdPanelHeightLS->value());
}

void TSystemSettingsPage::sbFSVerDRO1Change() {
    FForm.SetLcdPortraitFontSize(ui.sbFSVerDRO1->value(), FForm.mFSVerAddInfo1, FForm.mFSVerDivider,
                                 ui.sbLcdPanelHeightPO->value());
}

void TSystemSettingsPage::sbFSVerAddInfo1Change() {
    FForm.SetLcdPortraitFontSize(FForm.mFSVerDRO1, ui.sbFSVerAddInfo1->value(), FForm.mFSVerDivider,
                                 ui.sbLcdPanelHeightPO->value());
}

void TSystemSettingsPage::sbFSVerDividerChange() {
    FForm.SetLcdPortraitFontSize(FForm.mFSVerDRO1, FForm.mFSVerAddInfo1, ui.sbFSVerDivider->value(),
                                 ui.sbLcdPanelHeightPO->value());
}
