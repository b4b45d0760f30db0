#pragma once
// Encoder resolution, gear ratio, units and number pictures: one set for all three axes.

#include "Page.h"
#include "ui_TransmissionPage.h"

class TPageHost;
class TReadOutChoices;

class TTransmissionPage : public TPage {
public:
    TTransmissionPage(TPageHost& host, QWidget* parent = nullptr);

    // Fills the editors from axes 0, 1, 2 in turn (axis 2's stay), and the read-out choices of
    // each axis, and opens the page.
    void lbiTransmissionClick();
    // Every field read, the read-out choices kept, then one transmission for all three axes
    // (refused, before any axis is touched, with a gear value below 1 or resolution ×
    // numerator beyond 32 bits).
    void btnSaveTransmissionSettingsClick();

private:
    Ui::TransmissionPage ui;
    TReadOutChoices* FChoices = nullptr;
    TPageHost& FHost;
};
