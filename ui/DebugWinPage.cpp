#include "DebugWinPage.h"

TDebugWinPage::TDebugWinPage(QWidget* parent)
    : TPage(QStringLiteral("tabDebugwin"), QStringLiteral("Communiation debug"), parent) {
    ui.setupUi(Content());
    connect(ui.btnClearComDebugMemo, &QPushButton::clicked, ui.meComDebugWin,
            &QPlainTextEdit::clear);
}
