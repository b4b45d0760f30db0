/*
 * Builds the run page from a ring beside a column of text lines, a dwell field and four page-bar
 * buttons, and reads the run through the host's DivisionRunKeeper. The buttons change the run
 * through the keeper and then call the host's DivisionRunChanged. Refresh redraws everything from
 * the keeper, the controller intents and the last axis angle, which it keeps in FTurn for
 * StoreDwell to reuse. FNotice carries one message from Mark to later refreshes until the axis
 * stands on a position.
 */
#include "DivisionRunPage.h"

#include "AppSettings.h"
#include "ControllerIntents.h"
#include "DROAxis.h"
#include "DivisionRing.h"
#include "DivisionRunKeeper.h"
#include "NumberBox.h"
#include "PageHost.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QResizeEvent>

#include <cmath>

namespace {

const char* const kOrange = "color: #ffa500;";
const char* const kGreen = "color: #00e000;";
const char* const kGrey = "color: #909090;";

} // namespace

TDivisionRunPage::TDivisionRunPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabDivisionRun"), QStringLiteral("Division run"), parent,
            TScrolling::Content),
      FHost(host), FLayout(new QBoxLayout(QBoxLayout::LeftToRight, Content())),
      FRing(new TDivisionRing(Content())) {
    auto* facts = new QWidget(Content());
    auto* column = new QVBoxLayout(facts);
    column->setContentsMargins(0, 0, 0, 0);
    // The labels stack in the facts column; the stretch pushes the dwell row and record path to
    // its foot.
    FAxis = TextLine(facts, "lblRunAxis", 20);
    FProgress = TextLine(facts, "lblRunProgress", 28, true);
    FState = TextLine(facts, "lblRunState", 20);
    auto* dwellRow = new QHBoxLayout;
    auto* dwellLabel = TextLine(facts, "lblRunDwell", 18);
    dwellLabel->setText(QStringLiteral("Dwell time"));
    dwellLabel->setWordWrap(false);
    FDwell = new TNumberBox(facts);
    FDwell->setObjectName(QStringLiteral("nbRunDwell"));
    FDwell->SetRange(0, 60, 1);
    FDwell->SetFieldName(QStringLiteral("Dwell time"));
    FDwell->SetUnit(QStringLiteral("s"));
    FDwell->setAccessibleName(QStringLiteral("Dwell time"));
    FDwell->setMaximumWidth(140);
    auto* dwellUnit = TextLine(facts, "lblRunDwellUnit", 18);
    dwellUnit->setText(QStringLiteral("s"));
    dwellRow->addWidget(dwellLabel);
    dwellRow->addWidget(FDwell);
    dwellRow->addWidget(dwellUnit);
    dwellRow->addStretch(1);
    FRecord = TextLine(facts, "lblRunRecord", 16);
    FRecord->setTextInteractionFlags(Qt::NoTextInteraction);
    column->addWidget(FAxis);
    column->addWidget(FProgress);
    column->addWidget(FState);
    column->addStretch(1);
    column->addLayout(dwellRow);
    column->addWidget(FRecord);
    FLayout->setContentsMargins(8, 8, 8, 8);
    FLayout->setSpacing(16);
    FLayout->addWidget(FRing, 1);
    FLayout->addWidget(facts, 1);

    // Each button is created on the page, put in the page's bar, and its handler is run through
    // host.Guarded.
    const auto action = [this, &host](const char* name, const char* text,
                                      void (TDivisionRunPage::*handler)()) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromLatin1(name));
        AddAction(button);
        connect(button, &QPushButton::clicked, this,
                host.Guarded([this, handler] { (this->*handler)(); }));
        return button;
    };
    FStart = action("btnRunStart", "Start", &TDivisionRunPage::Start);
    FMark = action("btnRunMark", "Mark", &TDivisionRunPage::Mark);
    FUndo = action("btnRunUndo", "Undo last", &TDivisionRunPage::Undo);
    FEnd = action("btnRunEnd", "End", &TDivisionRunPage::End);
    connect(FDwell, &QLineEdit::editingFinished, this, host.Guarded([this] { StoreDwell(); }));
    // The settings hold the dwell in milliseconds, and the field shows seconds.
    FDwell->SetValue(host.AppSettings().RunDwellMs / 1000.0);
}

int TDivisionRunPage::ShownAxis() const {
    const TDivisionRun* run = FHost.DivisionRun().Run();
    // A run in progress keeps the page on its own axis even after another axis is selected.
    return run ? run->Axis() : FHost.SelectedAxis();
}

QString TDivisionRunPage::AxisName(int axis) const {
    // A row without a name widget, or with an empty name, falls back to the axis number.
    const QString name = FHost.Row(axis).Name ? FHost.Row(axis).Name->text() : QString();
    return name.isEmpty() ? QString::number(axis) : name;
}

void TDivisionRunPage::resizeEvent(QResizeEvent* event) {
    // A square page counts as across.
    TPage::resizeEvent(event);
    // across: the ring beside the facts; upright: above them
    FLayout->setDirection(event->size().width() >= event->size().height()
                              ? QBoxLayout::LeftToRight
                              : QBoxLayout::TopToBottom);
}

void TDivisionRunPage::Refresh(std::optional<double> turn) {
    FTurn = turn;
    const TDivisionRunKeeper& keeper = FHost.DivisionRun();
    const TDivisionRun* run = keeper.Run();
    const int axis = ShownAxis();
    const std::uint16_t inForce = FHost.Intents().Axis(axis).mGetCurrentDivider();
    const bool connected = FHost.Intents().Connected();

    TRingState ring;
    ring.pointer = turn;
    // `current` follows `turn`, so the ring greys the pointer whenever there is no live angle.
    ring.current = turn.has_value();
    if (run) {
        ring.divider = run->Divider();
        ring.done = run->Done();
        ring.next = run->Next();
        // The ring only marks a warning when the run also knows where the axis stands.
        if (run->Warning() && run->Standing())
            ring.warned = *run->Standing();
        FAxis->setText(
            QStringLiteral("Axis %1 \u00b7 divider %2").arg(AxisName(axis)).arg(run->Divider()));
        FProgress->setText(run->Finished()
                               ? QStringLiteral("All %1 positions done").arg(run->Divider())
                               : QStringLiteral("%1 of %2 done \u00b7 next %3")
                                     .arg(run->DoneCount())
                                     .arg(run->Divider())
                                     .arg(run->Next()));
    } else {
        FAxis->setText(
            QStringLiteral("Axis %1 \u00b7 divider %2").arg(AxisName(axis)).arg(inForce));
        FProgress->setText(QStringLiteral("No division run"));
    }
    FRing->SetState(ring);

    QString state;
    const char* colour = kGrey;
    // The first matching case sets the state line, in priority order: no run, finished, waiting
    // for the divider, a pending notice, a repeated position, no current value, then the manual or
    // dwell hint.
    if (!run) {
        state = connected && inForce > 0
                    ? QStringLiteral("Start counts the %1 positions of axis %2.")
                          .arg(inForce)
                          .arg(AxisName(axis))
                    : QStringLiteral("Connect to the controller to start a run.");
    } else if (run->Finished()) {
        state = QStringLiteral("Every position is done. End closes the run.");
        colour = kGreen;
    } else if (keeper.Waiting()) {
        state = QStringLiteral("The divider in force is %1, not %2: nothing counts.")
                    .arg(inForce)
                    .arg(run->Divider());
        colour = kOrange;
    } else if (!FNotice.isEmpty() && !run->Standing()) {
        state = FNotice;
        colour = kOrange;
    } else if (run->Warning() && run->Standing()) {
        state = QStringLiteral("Position %1 was done before.").arg(*run->Standing());
        colour = kOrange;
    } else if (!turn) {
        state = QStringLiteral("The value is not current: nothing counts.");
    } else if (FHost.AppSettings().RunDwellMs <= 0) {
        state = QStringLiteral("Tap Mark on each position.");
    } else {
        state = QStringLiteral("A position counts after %1 s at rest in its finest window.")
                    .arg(FHost.AppSettings().RunDwellMs / 1000.0);
    }
    // The notice is cleared after the state line has been chosen, so it is shown at least once. It
    // is also dropped whenever no run exists.
    if (!run || run->Standing())
        FNotice.clear(); // the axis found a position: the notice has done its work
    FState->setText(state);
    FState->setStyleSheet(QString::fromLatin1(colour));
    FRecord->setText(QStringLiteral("Record: ") + QString::fromStdString(keeper.LogPath()));

    // Start needs no run, a connection and a non-zero divider in force; the same test chooses the
    // hint line above.
    FStart->setEnabled(!run && connected && inForce > 0);
    FMark->setEnabled(run && !run->Finished() && turn.has_value());
    FUndo->setEnabled(run && !run->History().empty());
    FEnd->setEnabled(run != nullptr);
}

void TDivisionRunPage::Start() {
    const int axis = FHost.SelectedAxis();
    const std::uint16_t divider = FHost.Intents().Axis(axis).mGetCurrentDivider();
    // The run's divider is read from the controller at this moment; later changes of the divider
    // in force are reported through the keeper's Waiting state.
    FHost.DivisionRun().Start(axis, divider);
    FHost.DivisionRunChanged({});
}

void TDivisionRunPage::Mark() {
    const TRunStep step = FHost.DivisionRun().Mark();
    // Only this outcome leaves a message on the page. The step itself goes to the host in every
    // case.
    if (step.event == TRunEvent::NotOnAPosition)
        FNotice = QStringLiteral("The axis stands in no finest window: nothing to mark.");
    FHost.DivisionRunChanged(step);
}

void TDivisionRunPage::Undo() {
    FHost.DivisionRun().Undo();
    FHost.DivisionRunChanged({});
}

void TDivisionRunPage::End() {
    const TDivisionRun* run = FHost.DivisionRun().Run();
    if (!run)
        return;
    // Ending loses the run's progress, so the prompt states how much is done; declining leaves the
    // run as it is.
    if (!FHost.Confirm(
            QStringLiteral("End the division run of axis %1? %2 of %3 positions are done.")
                .arg(AxisName(run->Axis()))
                .arg(run->DoneCount())
                .arg(run->Divider())))
        return;
    FHost.DivisionRun().End();
    FHost.DivisionRunChanged({});
}

void TDivisionRunPage::StoreDwell() {
    if (!FDwell->Acceptable())
        return; // shown in red on the page; the keypad refuses it before
    // Seconds become whole milliseconds, e.g. 2.5 becomes 2500.
    FHost.SetRunDwell(static_cast<std::int32_t>(std::lround(FDwell->Value() * 1000.0)));
    // The dwell changes the hint line, so the page is redrawn with the last angle it was given.
    Refresh(FTurn);
}
