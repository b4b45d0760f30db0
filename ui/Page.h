#pragma once
// A page of the window's page stack: a tool bar with the back button and the page's title,
// the page's content, and a bar fixed at the bottom for the page's actions (Save, Connect, …),
// which stay in view however small the screen. The main page has neither bar.
//
// Content that does not fit scrolls by swipe (the finger, or a left-button drag). A page whose
// content is a list that scrolls itself has no scrolling of its own: a list never scrolls inside
// a scrolling page.

#include <QPushButton>
#include <QWidget>

class QAction;
class QLabel;
class QHBoxLayout;
class QAbstractScrollArea;

class TPage : public QWidget {
public:
    enum class TScrolling { Page, Content };

    // An empty title: no bars (the main page).
    TPage(const QString& objectName, const QString& title, QWidget* parent = nullptr,
          TScrolling scrolling = TScrolling::Page);

    QWidget* Content() const { return FContent; }
    QPushButton* BackButton() const { return FBack; }
    // The back button executes this change-page action.
    void SetBackAction(QAction* action);
    // Moves one of the page's buttons into the action bar at the bottom.
    void AddAction(QPushButton* button);
    QWidget* ActionBar() const { return FActions; }

private:
    QWidget* FContent;
    QPushButton* FBack = nullptr;
    QWidget* FActions = nullptr;
    QHBoxLayout* FActionLayout = nullptr;
};

// A wrapping line of text for a page's content, named and at the given pixel size.
QLabel* TextLine(QWidget* parent, const char* name, int pixels, bool bold = false);

// A scrolling area follows the finger (kinetic scrolling, for touch and a left-button drag).
void FollowTheFinger(QAbstractScrollArea* area);

// Sizes for a touch screen read at arm's length, applied to a page's widgets: text at least
// 16 px, values in fields at least 20 px, every touch target at least 48 px high with 8 px
// between neighbours, check boxes drawn as large switches, value boxes without arrows, lists in
// rows a finger can hit, and every scrolling area following the finger.
void FitForTouch(QWidget* page);
