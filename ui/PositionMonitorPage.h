#pragma once
// The position monitor's settings: the three warn levels and buzzer frequencies, one set for
// all three axes (the page shows axis 2's, saving gives all three the values shown and sends
// them with the parameter records).

#include "Page.h"
#include "ui_PositionMonitorPage.h"

#include <array>

class TPageHost;

// The largest frequency a field takes: × 1000 it still fits the signed 32-bit field.
inline constexpr double cMaxBuzzerFrequency = 2147483.647;

class TPositionMonitorPage : public TPage {
public:
    TPositionMonitorPage(TPageHost& host, QWidget* parent = nullptr);

    // Fills the fields from axes 0, 1, 2 in turn (the last one stays) and opens the page.
    void pgPositionMonitorClick();
    // All six fields are read and converted first; then every axis gets them, and the
    // parameter update sends them and writes the settings file. The page stays open.
    void btnSavePositionMonitorSettingsClick();

private:
    Ui::PositionMonitorPage ui;
    TPageHost& FHost;
    // The fields of warn levels 0 (finest), 1 and 2.
    std::array<TNumberBox*, 3> FLevels{};
    std::array<TNumberBox*, 3> FFrequencies{};
};
