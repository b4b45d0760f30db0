#pragma once
// The divider page of the selected axis: its ten slots, the one in force highlighted; a double
// click chooses a slot on the controller; "edit" on the last (custom) slot opens its editor;
// "division run" opens the run page.

#include "Page.h"
#include "ui_DividerPage.h"

class QListWidgetItem;
class TDROAxis;
class TPageHost;
class TCustomDivEditPage;

class TDivSelPage : public TPage {
public:
    TDivSelPage(TPageHost& host, TCustomDivEditPage& customEditor, QWidget* parent = nullptr);

    // The axis's slots as the texts (and into the custom editor), the slot in force highlighted
    // (none when the controller reports an index outside 0..9; it never indexes the slots).
    void Fill(const TDROAxis& axis);
    void HighlightCurrent(const TDROAxis& axis);
    // Sends the highlighted slot when it is not the one in force, then the main page.
    void lbDividerDblClick();
    void btnEditCustomDivValueClick();

    QListWidgetItem* lbiCustomDivider = nullptr;
    QPushButton* btnEditCustomDivValue = nullptr;
    QPushButton* btnDivisionRun = nullptr;

private:
    Ui::DividerPage ui;
    TPageHost& FHost;
    TCustomDivEditPage& FCustomEditor;
};
