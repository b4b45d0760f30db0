#pragma once
// The division run page, opened with "division run" on the divider page: the ring of the run's
// positions, what is done and what comes next, the dwell time, where the record is kept, and
// Start, Mark, Undo last and End. One run at a time: without one, Start begins a run on the
// selected axis with the divider in force; with one, the page shows that run, whichever axis
// it belongs to.

#include "Page.h"

#include <optional>

class QBoxLayout;
class QLabel;
class TDivisionRing;
class TNumberBox;
class TPageHost;

class TDivisionRunPage : public TPage {
public:
    TDivisionRunPage(TPageHost& host, QWidget* parent = nullptr);

    // Shows the run as it stands; `turn` is the shown axis's angle as a fraction of a turn
    // (nothing while the value is not current).
    void Refresh(std::optional<double> turn);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Start();
    void Mark();
    void Undo();
    void End();
    void StoreDwell();
    // The axis the page is about: the run's, or the selected one without a run.
    int ShownAxis() const;
    QString AxisName(int axis) const;

    TPageHost& FHost;
    QBoxLayout* FLayout;
    TDivisionRing* FRing;
    QLabel* FAxis;
    QLabel* FProgress;
    QLabel* FState;
    TNumberBox* FDwell;
    QLabel* FRecord;
    QPushButton* FStart;
    QPushButton* FMark;
    QPushButton* FUndo;
    QPushButton* FEnd;
    std::optional<double> FTurn;
    QString FNotice; // what a mark off every position says, until the axis finds one
};
