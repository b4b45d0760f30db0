#pragma once
// The main page: the three axis rows, the diagnostic pane and the bottom tool bar.

#include "Page.h"
#include "ui_MainPage.h"

class TMainPage : public TPage {
public:
    explicit TMainPage(QWidget* parent = nullptr);
    Ui::MainPage ui;
};
