#pragma once
// A page of the window's page stack: a tool bar with the back button and the page's title
// above the page's content. The main page has no tool bar.

#include <QPushButton>
#include <QWidget>

class QAction;
class QLabel;
class QVBoxLayout;

class TPage : public QWidget {
public:
    // An empty title: no tool bar.
    TPage(const QString& objectName, const QString& title, QWidget* parent = nullptr);

    QWidget* Content() const { return FContent; }
    QPushButton* BackButton() const { return FBack; }
    // The back button executes this change-page action.
    void SetBackAction(QAction* action);

private:
    QWidget* FContent;
    QPushButton* FBack = nullptr;
};
