#pragma once
// The main page: the three axis rows with their buttons' handlers, the diagnostic pane and the
// bottom tool bar. One handler serves the same button of all three rows and finds the row by
// the sender.

#include "Page.h"
#include "PageHost.h"
#include "ui_MainPage.h"

// A row panel shrinks down to this height (or its configured one, if smaller) when the window
// has no room for the configured heights.
inline constexpr int cSmallestRowHeight = 16;

class TDivSelPage;
class TSetR0Page;

class TMainPage : public TPage {
public:
    explicit TMainPage(QWidget* parent = nullptr);

    // Binds the row buttons' handlers; the pages they open exist from then on.
    void ConnectRows(TPageHost& host, TSetR0Page& referencePage, TDivSelPage& dividerPage);

    // The row of `Sender` by the given button of the rows, -1 for none.
    int RowOf(const QObject* Sender, QPushButton* TAxisItem::*button) const;

    // Selects the row's axis, loads its R0 and opens the reference page.
    void btnAxisName0Click(QObject* Sender);
    // The relative zero: the current angle becomes the offset, switched on.
    void btnAxisValue0Click(QObject* Sender);
    // Switches the offset as the (latching) button says.
    void btnAxisShiftEnable0Click(QObject* Sender);
    // Degrees or divider positions; the selected axis stays.
    void btnAxisUnit0Click(QObject* Sender);
    // Opens the work-piece list of the row's axis.
    void btnAxisW0Click(QObject* Sender);
    // Fills and opens the divider page of the row's axis.
    void btnAxisDiv0Click(QObject* Sender);

    Ui::MainPage ui;

private:
    TPageHost* FHost = nullptr;
    TSetR0Page* FReferencePage = nullptr;
    TDivSelPage* FDividerPage = nullptr;
};
