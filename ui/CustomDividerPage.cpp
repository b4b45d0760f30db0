#include "CustomDividerPage.h"

#include "DROController.h"
#include "PageHost.h"

#include <QListWidgetItem>

#include <stdexcept>

TCustomDivEditPage::TCustomDivEditPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabCustomDivEdit"), QStringLiteral("Divider settings"), parent),
      FHost(host) {
    ui.setupUi(Content());
    ui.nbUserDivider->SetRange(1, 1000000, 0);
    connect(ui.btnSaveCustomDivider, &QPushButton::clicked, this,
            host.Guarded([this] { btnSaveCustomDividerClick(); }));
}

void TCustomDivEditPage::btnSaveCustomDividerClick() {
    const std::int64_t value = ui.nbUserDivider->IntValue();
    if (value < 1 || value > cMaxCustomDivider)
        throw std::out_of_range("Custom divider must be between 1 and 65535");
    if (FCustomItem)
        FCustomItem->setText(ui.nbUserDivider->text());
    const std::uint8_t axis = FHost.SelectedAxis();
    FHost.Link().SetCustomDivider(axis, static_cast<std::uint16_t>(value));
    if (FHost.SelectedAxisModel().mGetCurrentDividerIndex() == cCUSTOM_DIVIDER_IDX)
        FHost.Link().SetDividerIndex(axis, cCUSTOM_DIVIDER_IDX);
}
