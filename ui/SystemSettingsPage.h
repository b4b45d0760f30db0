#pragma once
// The system settings page: read-out sizes and row heights per orientation, sleep and wake lock,
// reset of the axis parameters.

#include "Page.h"
#include "ui_SystemSettingsPage.h"

class TPageHost;

class TSystemSettingsPage : public TPage {
public:
    TSystemSettingsPage(TPageHost& host, QWidget* parent = nullptr);

    // Shows the stored sleep setting and sizes, then opens the page. Showing them changes no
    // value and applies no size: the boxes are filled with their signals blocked.
    void lbiAndroidSettingsClick();

    // Each applies the sizes of its orientation: one value from its spin box, the panel height
    // from the orientation's height spin box, the rest from the stored fields.
    void sbFSHorDRO1Change();
    void sbFSHorAddInfo1Change();
    void sbFSHorDividerChange();
    void sbFSVerDRO1Change();
    void sbFSVerAddInfo1Change();
    void sbFSVerDividerChange();

    // "Disable sleep": stored, and the screen kept awake (or released) at once.
    void swDisableSleepModeSwitch();
    // The wake-lock choice stores no flags on this platform: always 0.
    void cbWakeLockChange();
    // Every axis's dividers, position monitor settings and transmission back to their
    // defaults (work pieces, view mode, shift, R0 and the selected divider stay). Nothing is
    // sent or written now: the display uses them from the next poll, DROconfig.ini at
    // shut-down.
    void btnSetDefaultParamsClick();

    // The stored "Disable sleep" setting, shown without running the switch's handler.
    void ShowSleepSetting(bool on);

private:
    Ui::SystemSettingsPage ui;
    TPageHost& FHost;
};
