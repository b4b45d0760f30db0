/*
 * Builds the communication debug page in a content area that scrolls itself, and wires Clear
 * straight to the pane's clear.
 */
#include "DebugWinPage.h"

TDebugWinPage::TDebugWinPage(QWidget* parent)
    : TPage(QStringLiteral("tabDebugwin"), QStringLiteral("Communiation debug"), parent,
            TScrolling::Content) { // the pane scrolls itself
    ui.setupUi(Content());
    AddAction(ui.btnClearComDebugMemo);
    connect(ui.btnClearComDebugMemo, &QPushButton::clicked, ui.meComDebugWin,
            &QPlainTextEdit::clear);
}
