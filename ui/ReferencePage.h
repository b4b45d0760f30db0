#pragma once
// The reference point page of the selected axis: R0 set at once ("Set R0 yet"), a reference
// run armed for the controller's input trigger ("Set R0 by IO trigger"), and set zero of
// axis 0 by holding a key (or a finger) on "Set R0 yet" for two seconds.

#include "Page.h"
#include "ui_ReferencePage.h"

class TPageHost;

class TSetR0Page : public TPage {
public:
    TSetR0Page(TPageHost& host, QWidget* parent = nullptr);

    // Loads the selected axis's R0 into the box and opens the page (the row's name button).
    void OpenForSelectedAxis();
    // R0 := the box's value on the controller, then set it now; back to the main page.
    void btnSetR0Click();
    // Arms a reference run with the box's value, or cancels the one the controller reports.
    void btnStartR0xClick();
    // The hold on "Set R0 yet" reached two seconds: set zero of axis 0.
    void SetZeroHeld();

    // The trigger button's picture: the armed one while a run armed here blinks.
    void ShowTrigger(bool armedPhase);

private:
    Ui::ReferencePage ui;
    TPageHost& FHost;
};
