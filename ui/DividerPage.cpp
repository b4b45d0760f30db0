#include "DividerPage.h"

#include "ControllerIntents.h"
#include "CustomDividerPage.h"
#include "PageHost.h"

namespace {
const char* const kFormTexts[] = {"1", "2", "3", "4", "5", "6", "8", "12", "24", "123"};
}

TDivSelPage::TDivSelPage(TPageHost& host, TCustomDivEditPage& customEditor, QWidget* parent)
    : TPage(QStringLiteral("tabDivSel"), QStringLiteral("Divider settings"), parent,
            TScrolling::Content), // the list scrolls itself
      FHost(host), FCustomEditor(customEditor) {
    ui.setupUi(Content());
    QFont large = ui.lbDivider->font();
    large.setPixelSize(24); // read and hit at arm's length
    ui.lbDivider->setFont(large);
    for (const char* text : kFormTexts)
        new QListWidgetItem(QString::fromLatin1(text), ui.lbDivider);
    lbiCustomDivider = ui.lbDivider->item(9);
    // "edit" of the custom slot stays in view in the page's bar, however far the list is
    // scrolled: ten slots are more than a small screen shows.
    btnEditCustomDivValue = new QPushButton(QStringLiteral("edit"), this);
    btnEditCustomDivValue->setObjectName(QStringLiteral("btnEditCustomDivValue"));
    AddAction(btnEditCustomDivValue);
    // the division run of this axis (the panel's own page)
    btnDivisionRun = new QPushButton(QStringLiteral("division run"), this);
    btnDivisionRun->setObjectName(QStringLiteral("btnDivisionRun"));
    AddAction(btnDivisionRun);
    connect(btnDivisionRun, &QPushButton::clicked, this,
            host.Guarded([this] { FHost.ShowPage(QStringLiteral("tabDivisionRun")); }));
    connect(ui.lbDivider, &QListWidget::itemDoubleClicked, this,
            host.Guarded([this] { lbDividerDblClick(); }));
    connect(btnEditCustomDivValue, &QPushButton::clicked, this,
            host.Guarded([this] { btnEditCustomDivValueClick(); }));
}

void TDivSelPage::HighlightCurrent(const TDROAxis& axis) {
    const int slot = axis.mGetCurrentDividerIndex();
    ui.lbDivider->setCurrentRow(slot < ui.lbDivider->count() ? slot : -1);
}

void TDivSelPage::Fill(const TDROAxis& axis) {
    HighlightCurrent(axis);
    const std::uint16_t custom = axis.Params().mGetDivider(cCUSTOM_DIVIDER_IDX);
    lbiCustomDivider->setText(QString::number(custom));
    FCustomEditor.ShowValue(custom);
    for (int slot = 0; slot < ui.lbDivider->count(); ++slot)
        ui.lbDivider->item(slot)->setText(QString::number(axis.Params().mGetDivider(slot)));
}

void TDivSelPage::lbDividerDblClick() {
    FHost.Intents().ChooseDivider(FHost.SelectedAxis(), ui.lbDivider->currentRow());
    FHost.ShowPage(QStringLiteral("tabMain"));
}

void TDivSelPage::btnEditCustomDivValueClick() {
    // The item shows the model's slot 9 or the last value saved from the editor: a number.
    FCustomEditor.ShowValue(lbiCustomDivider->text().toLongLong());
    FHost.ShowPage(QStringLiteral("tabCustomDivEdit"));
}
