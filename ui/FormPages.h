#pragma once
// The pages whose content is a plain form from their .ui file.

#include "Page.h"
#include "ui_DebugWinPage.h"

#include <QListWidget>

class TDebugWinPage : public TPage {
public:
    explicit TDebugWinPage(QWidget* parent = nullptr)
        : TPage(QStringLiteral("tabDebugwin"), QStringLiteral("Communiation debug"), parent) {
        ui.setupUi(Content());
        connect(ui.btnClearComDebugMemo, &QPushButton::clicked, ui.meComDebugWin,
                &QPlainTextEdit::clear);
    }
    Ui::DebugWinPage ui;
};
