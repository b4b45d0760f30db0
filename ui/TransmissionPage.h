#pragma once
// Encoder resolution, gear ratio, units and number pictures: one set for all three axes.

#include "Page.h"
#include "ui_TransmissionPage.h"

class TPageHost;

class TTransmissionPage : public TPage {
public:
    TTransmissionPage(TPageHost& host, QWidget* parent = nullptr);

    // Fills the editors from axes 0, 1, 2 in turn (axis 2's stay) and opens the page.
    void lbiTransmissionClick();
    // Refuses a gear numerator or denominator below 1, and a resolution × numerator beyond 32
    // bits (the model would wrap it, down to 0 increments a revolution), before any axis is
    // touched; then each axis in turn takes the values and the parameters are sent.
    void btnSaveTransmissionSettingsClick();

    Ui::TransmissionPage ui;

private:
    TPageHost& FHost;
};
