#pragma once
// The raw values of axis 0: the angle of the last display pass, divider, encoder position, W0,
// R0 and the speed in revolutions a minute. Refreshed after each accepted poll while showing.

#include "Page.h"
#include "ui_RawValuesPage.h"

class TPageHost;

class TRawValuesPage : public TPage {
public:
    TRawValuesPage(TPageHost& host, QWidget* parent = nullptr);

    // The unit of the selected axis beside the value, then the page.
    void lbiRawValueTabWinClick();
    // From axis 0, in the designed order; `phiCurrent` is its angle of the pass. The speed
    // raises the division error when a revolution has no increments (the rows after it keep
    // their texts).
    void Refresh(double phiCurrent);

private:
    Ui::RawValuesPage ui;
    TPageHost& FHost;
};
