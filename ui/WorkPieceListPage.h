#pragma once
// The work-piece list of the selected axis: W0..W3, each with an "Edit" button. Leaving the
// list (Back, or a double tap on the page or the list) makes the highlighted piece the current
// one and sends its offset to the controller; "Edit" opens the editor on the highlighted piece.

#include "Page.h"
#include "ui_WorkPieceListPage.h"

#include <array>

class QLabel;
class TPageHost;
class TWxItemEditPage;

class TWxListPage : public TPage {
public:
    TWxListPage(TPageHost& host, TWxItemEditPage& editor, QWidget* parent = nullptr);

    void btnWxSelDlgBackClick();
    void btnW0xItemEditClick();

    std::array<QPushButton*, 4> EditButtons{}; // btnEditW0, btnEditW1, Button2, Button3
    std::array<QLabel*, 4> NameLabels{};

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::WorkPieceListPage ui;
    TPageHost& FHost;
    TWxItemEditPage& FEditor;
};
