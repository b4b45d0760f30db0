#pragma once
// The main page: the three axis rows, the diagnostic pane and the bottom tool bar.

#include "Page.h"
#include "ui_MainPage.h"

// A row panel shrinks down to this height (or its configured one, if smaller) when the window
// has no room for the configured heights.
inline constexpr int cSmallestRowHeight = 16;

class TMainPage : public TPage {
public:
    explicit TMainPage(QWidget* parent = nullptr);
    Ui::MainPage ui;
};
