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

class QPlainTextEdit;

class TMainPage : public TPage {
public:
    explicit TMainPage(QWidget* parent = nullptr);

    // The seven buttons of row i, its panel and its second line (portrait).
    TAxisItem Row(int i) const;
    QFrame* Panel(int i) const;
    QFrame* SecondLine(int i) const;
    // The diagnostic pane below the rows and the one-line status pane of the tool bar.
    QPlainTextEdit* DebugPane() const { return ui.meDebug2; }
    QPlainTextEdit* StatusPane() const { return ui.meDebug; }
    // Windows narrower than 600 pixels give the status pane's room to the link line.
    void ShowStatusPane(bool shown);
    // The tool bar marks a simulated controller.
    void ShowSimulated();
    // The link line: what the link is doing, in its colour, and the counts beneath.
    void ShowLinkLine(const QString& words, const QString& counts, std::uint32_t colour);
    // The offer to undo a zero of the named axis, on the link line; the status pane gives
    // way to it while it is shown.
    void ShowZeroUndo(const QString& axisName);
    void HideZeroUndo();
    QPushButton* ZeroUndoButton() const { return FZeroUndo; }
    QPushButton* ExitButton() const { return ui.btnExit; }
    QPushButton* SettingsButton() const { return ui.btnSettings; }
    QPushButton* PanelDumpButton() const { return ui.Button4; }

    // Binds the row buttons' handlers.
    void ConnectRows(TPageHost& host);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::MainPage ui;
    TPageHost* FHost = nullptr;
    QPushButton* FZeroUndo = nullptr;
    bool FStatusPaneShown = true;
};
