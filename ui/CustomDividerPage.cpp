#include "CustomDividerPage.h"

#include "ControllerIntents.h"
#include "PageHost.h"

#include <QListWidgetItem>

TCustomDivEditPage::TCustomDivEditPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabCustomDivEdit"), QStringLiteral("Divider settings"), parent),
      FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnSaveCustomDivider);
    // 16 bits in the model, on the wire and in the file: the box takes no more.
    ui.nbUserDivider->SetRange(1, cMaxCustomDivider, 0);
    ui.nbUserDivider->SetFieldName(QStringLiteral("Custom divider"));
    ui.nbUserDivider->SetUnit(ui.lblCustomDividerUnit->text());
    connect(ui.btnSaveCustomDivider, &QPushButton::clicked, this,
            host.Guarded([this] { btnSaveCustomDividerClick(); }));
}

void TCustomDivEditPage::btnSaveCustomDividerClick() {
    // "Custom divider must be between 1 and 65535" for anything else, before anything changes
    const std::int64_t value = ui.nbUserDivider->IntValue();
    if (FCustomItem)
        FCustomItem->setText(ui.nbUserDivider->text());
    FHost.Intents().SetCustomDivider(FHost.SelectedAxis(), value);
}

void TCustomDivEditPage::ShowValue(std::int64_t value) {
    ui.nbUserDivider->SetIntValue(value);
}
