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

// The divider list; its entries and editing come with the divider page.
class TDivSelPage : public TPage {
public:
    explicit TDivSelPage(QWidget* parent = nullptr);
    QListWidget* lbDivider;
};

// The reference point page; its controls beyond the trigger button come with it.
class TSetR0Page : public TPage {
public:
    explicit TSetR0Page(QWidget* parent = nullptr);
    QPushButton* btnStartR0x;
};
