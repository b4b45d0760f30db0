#pragma once
// The about page: program, version, purpose.

#include "Page.h"
#include "ui_AboutPage.h"

class TPageHost;

class TAboutPage : public TPage {
public:
    TAboutPage(TPageHost& host, QWidget* parent = nullptr);
    // The program's version string, then the page.
    void ListBoxItem21Click();

private:
    Ui::AboutPage ui;
    TPageHost& FHost;
};
