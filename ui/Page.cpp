#include "Page.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TPage::TPage(const QString& objectName, const QString& title, QWidget* parent)
    : QWidget(parent), FContent(new QWidget) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!title.isEmpty()) {
        auto* bar = new QWidget(this);
        bar->setObjectName(objectName + QStringLiteral("ToolBar"));
        bar->setFixedHeight(48);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(4, 4, 4, 4);
        FBack = new QPushButton(QStringLiteral("Back"), bar);
        FBack->setObjectName(QStringLiteral("btnBack_") + objectName);
        FBack->setMinimumSize(96, 40); // a finger's press on a touch screen
        auto* caption = new QLabel(title, bar);
        caption->setObjectName(QStringLiteral("lblTitle_") + objectName);
        caption->setAlignment(Qt::AlignCenter);
        barLayout->addWidget(FBack);
        barLayout->addWidget(caption, 1);
        layout->addWidget(bar);
    }
    if (title.isEmpty()) {
        layout->addWidget(FContent, 1); // the main page fits itself to the window
        return;
    }
    // The other pages scroll on a small screen instead of making the window grow.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(objectName + QStringLiteral("Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(FContent);
    layout->addWidget(scroll, 1);
}

void TPage::SetBackAction(QAction* action) {
    if (FBack)
        QObject::connect(FBack, &QPushButton::clicked, action, &QAction::trigger);
}
