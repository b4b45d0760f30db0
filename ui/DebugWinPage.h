#pragma once
// The communication debug page: the pane the controller link writes its exchanges to, and
// "Clear".

#include "Page.h"
#include "ui_DebugWinPage.h"

class TDebugWinPage : public TPage {
public:
    explicit TDebugWinPage(QWidget* parent = nullptr);
    QPlainTextEdit* Pane() const { return ui.meComDebugWin; }

private:
    Ui::DebugWinPage ui;
};
