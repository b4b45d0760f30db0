#pragma once
// The pages whose content is a plain form from their .ui file, and the pages still to be
// filled in (title and back button only).

#include "Page.h"
#include "ui_DebugWinPage.h"
#include "ui_DeviceInfoPage.h"

#include <QListWidget>

class TDeviceInfoPage : public TPage {
public:
    explicit TDeviceInfoPage(QWidget* parent = nullptr)
        : TPage(QStringLiteral("tabDeviceInformation"), QStringLiteral("Controller"), parent) {
        ui.setupUi(Content());
    }
    Ui::DeviceInfoPage ui;
};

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

class TDROAxis;

// The divider list; choosing and editing come with the divider page.
class TDivSelPage : public TPage {
public:
    explicit TDivSelPage(QWidget* parent = nullptr);
    // The axis's slots as the texts, the slot in force highlighted (none when the controller
    // reports an index outside 0..9).
    void Fill(const TDROAxis& axis);
    void HighlightCurrent(const TDROAxis& axis);
    QListWidget* lbDivider;
};
