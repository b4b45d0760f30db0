// Orientation and arrangement of the axis rows, read-out sizes, page changes.

#include "DROMainForm.h"

#include "DividerPage.h"
#include "MainPage.h"
#include "Rounding.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QStackedWidget>

#include <algorithm>

namespace {

// The narrowest window whose tool bar shows the status pane.
constexpr int cStatusPaneWindowWidth = 600;

// Whole pixels, halves to even; anything beyond what a widget can hold (a hand-edited file)
// is cut before the conversion, which would otherwise be undefined.
int Pixels(double size, int smallest) {
    const double bounded = size >= smallest ? std::min(size, double{QWIDGETSIZE_MAX}) : smallest;
    return static_cast<int>(RoundHalfEven(bounded));
}

void SetFontSize(QWidget* widget, double size) {
    QFont font = widget->font();
    font.setPixelSize(Pixels(size, 1));
    widget->setFont(font);
}

// The configured height is the most the panel takes; on a small screen the rows shrink
// together (the page's layout shares the room out) instead of growing the window.
void SetPanelHeight(QFrame* panel, double height) {
    const int pixels = Pixels(height, 0);
    panel->setMinimumHeight(std::min(pixels, cSmallestRowHeight));
    panel->setMaximumHeight(pixels);
}

// Puts the four movable buttons of a row either into the row panel, in their designed places
// (name, buzzer, value, unit, shift, W, divider), or onto the second line (buzzer at the left;
// shift, W and divider at the right).
void ArrangeRow(const TAxisItem& item, QFrame* rowPanel, QFrame* secondLine, bool inRow) {
    auto* row = static_cast<QBoxLayout*>(rowPanel->layout());
    auto* line = static_cast<QBoxLayout*>(secondLine->layout());
    for (QPushButton* b : {item.Buzzer, item.ShiftEnable, item.W, item.Divider}) {
        row->removeWidget(b);
        line->removeWidget(b);
    }
    while (QLayoutItem* spacer = line->takeAt(0))
        delete spacer;
    if (inRow) {
        row->insertWidget(1, item.Buzzer);
        row->insertWidget(4, item.ShiftEnable);
        row->insertWidget(5, item.W);
        row->insertWidget(6, item.Divider);
        for (QPushButton* b : {item.Buzzer, item.ShiftEnable, item.W, item.Divider})
            b->setParent(rowPanel), b->show();
    } else {
        line->addWidget(item.Buzzer);
        line->addStretch(1);
        line->addWidget(item.ShiftEnable);
        line->addWidget(item.W);
        line->addWidget(item.Divider);
        for (QPushButton* b : {item.Buzzer, item.ShiftEnable, item.W, item.Divider})
            b->setParent(secondLine), b->show();
    }
}

} // namespace

void TmDROMainForm::ShowAtSize(const QSize& size) {
    resize(size);
    show();
    resize(size.width(), size.height() + 1);
    resize(size);
}

void TmDROMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TmDROMainForm::FormResize() {
    const bool portrait = height() >= width();
    SetLandScape(FFirstShow ? portrait : !portrait);
    FFirstShow = false;
    // Beside the buttons and the link line a narrow window has only a sliver left for the
    // status pane, too narrow to read: the link line gets it. (The simulated controller is
    // marked on the tool bar too, and a version verdict has its box.)
    MainPage->ShowStatusPane(width() >= cStatusPaneWindowWidth);
}

void TmDROMainForm::SetLandScape(bool Value) {
    if (Value == FLandScape)
        return;
    FLandScape = Value;
    for (std::size_t i = 0; i < 3; ++i) {
        ArrangeRow(mAxisItem[i], mAxisPanel[i], mAxisSecondLine[i], Value);
        SetFontSize(mAxisItem[i].Value, Value ? FSettings.mFSHorDRO1 : FSettings.mFSVerDRO1);
        SetPanelHeight(mAxisPanel[i], Value ? FSettings.mPanelHeightDRO_Landscape
                                            : FSettings.mPanelHeightDRO_Portrait);
    }
    for (QFrame* line : mAxisSecondLine)
        Value ? HidePanel(line) : ShowPanel(line);
}

void TmDROMainForm::HidePanel(QFrame* APanel) {
    APanel->setProperty("tag", static_cast<double>(APanel->maximumHeight()));
    SetPanelHeight(APanel, 0);
}

void TmDROMainForm::ShowPanel(QFrame* APanel) {
    SetPanelHeight(APanel, APanel->property("tag").toDouble());
}

void TmDROMainForm::SetLcdLandscapeFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                            double PanelHeight) {
    FSettings.mFSHorDRO1 = DRO1Size;
    for (const TAxisItem& item : mAxisItem)
        SetFontSize(item.Value, DRO1Size);
    for (const TAxisItem& item : mAxisItem)
        SetFontSize(item.Name, DRO1Size);
    FSettings.mFSHorAddInfo1 = AddInfoSize;
    FSettings.mFSHorDivider = DividerSize;
    FSettings.mPanelHeightDRO_Landscape = PanelHeight;
    for (QFrame* panel : mAxisPanel)
        SetPanelHeight(panel, PanelHeight);
}

void TmDROMainForm::SetLcdPortraitFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                           double PanelHeight) {
    FSettings.mFSVerDRO1 = DRO1Size;
    for (QFrame* panel : mAxisPanel)
        SetPanelHeight(panel, PanelHeight);
    for (const TAxisItem& item : mAxisItem)
        SetFontSize(item.Value, DRO1Size);
    FSettings.mPanelHeightDRO_Portrait = PanelHeight;
    FSettings.mFSVerAddInfo1 = AddInfoSize;
    FSettings.mFSVerDivider = DividerSize;
}

void TmDROMainForm::btnSettingsClick() {
    ChangeAction(QStringLiteral("tabMainSettings"))->trigger();
}

void TmDROMainForm::tabListChange() {
    if (DivSelPage && FTabList->currentWidget() == DivSelPage)
        DivSelPage->HighlightCurrent(*FDROController->axis(mAxisSelIdx));
    RefreshRunPage();
}
