/*
 * Builds a simpler divider page: a list of ten slots in its own layout, filled with the axis's
 * dividers and highlighting the slot in force.
 */
#include "FormPages.h"

#include "DROAxis.h"

#include <QVBoxLayout>

TDivSelPage::TDivSelPage(QWidget* parent)
    : TPage(QStringLiteral("tabDivSel"), QStringLiteral("Divider settings"), parent),
      lbDivider(new QListWidget(Content())) {
    lbDivider->setObjectName(QStringLiteral("lbDivider"));
    // The placeholder texts 0..9 only exist until Fill replaces them with the axis's dividers.
    for (int i = 0; i < 10; ++i)
        lbDivider->addItem(QString::number(i));
    (new QVBoxLayout(Content()))->addWidget(lbDivider);
}

void TDivSelPage::HighlightCurrent(const TDROAxis& axis) {
    const int slot = axis.mGetCurrentDividerIndex();
    // An index at or past the list's end clears the highlight instead of selecting a row.
    lbDivider->setCurrentRow(slot < lbDivider->count() ? slot : -1);
}

void TDivSelPage::Fill(const TDROAxis& axis) {
    HighlightCurrent(axis);
    for (int slot = 0; slot < lbDivider->count(); ++slot)
        lbDivider->item(slot)->setText(QString::number(axis.Params().mGetDivider(slot)));
}
