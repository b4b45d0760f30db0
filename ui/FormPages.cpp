#include "FormPages.h"

#include "Pictures.h"

#include <QVBoxLayout>

TDivSelPage::TDivSelPage(QWidget* parent)
    : TPage(QStringLiteral("tabDivSel"), QStringLiteral("Divider settings"), parent),
      lbDivider(new QListWidget(Content())) {
    lbDivider->setObjectName(QStringLiteral("lbDivider"));
    for (int i = 0; i < 10; ++i)
        lbDivider->addItem(QString::number(i));
    (new QVBoxLayout(Content()))->addWidget(lbDivider);
}

TSetR0Page::TSetR0Page(QWidget* parent)
    : TPage(QStringLiteral("tabSetR0"), QStringLiteral("Reference Point"), parent),
      btnStartR0x(new QPushButton(QStringLiteral("Set R0 by IO trigger"), Content())) {
    btnStartR0x->setObjectName(QStringLiteral("btnStartR0x"));
    ShowPicture(btnStartR0x, TImageList::Menu, img::TriggerIdle);
    btnStartR0x->setIconSize(QSize(40, 40));
    auto* layout = new QVBoxLayout(Content());
    layout->addWidget(btnStartR0x);
    layout->addStretch();
}
