#pragma once
// The template settings window: created hidden at start, owned by the main window, never shown;
// nothing reads it. Its one handler switches it to its second tab.

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

class TSettingsForm : public QWidget {
public:
    explicit TSettingsForm(QWidget* owner)
        : QWidget(owner, Qt::Window), FTabs(new QTabWidget(this)) {
        setObjectName(QStringLiteral("SettingsForm"));
        FTabs->addTab(new QWidget(FTabs), QStringLiteral("Tab 1"));
        FTabs->addTab(new QWidget(FTabs), QStringLiteral("Tab 2"));
        (new QVBoxLayout(this))->addWidget(FTabs);
        hide();
    }
    void ListBoxItemTab1Click() { FTabs->setCurrentIndex(1); }

private:
    QTabWidget* FTabs;
};
