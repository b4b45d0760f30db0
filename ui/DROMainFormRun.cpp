// The division run in the window: each poll of the run's axis goes to the run, the rows' gauges
// and progress follow every poll, the run page is refreshed while it shows, a position done
// before sounds the warning, and changes of the divider or the transmission ask first.

#include "DROMainForm.h"

#include "DivisionRunKeeper.h"
#include "DivisionRunPage.h"
#include "DoubleTone.h"
#include "LinkIntents.h"
#include "PositionEvaluation.h"
#include "ReadoutButton.h"
#include "Transport.h"

#include <QStackedWidget>
#include <QTimer>

namespace {

// Colours of the run's progress text, as WithProgress picks them: white while running, orange
// after a warning, green when finished, grey while the keeper waits.
const QColor kProgress(Qt::white);
const QColor kProgressWarned(0xFF, 0xA5, 0x00);
const QColor kProgressFinished(0x00, 0xE0, 0x00);
const QColor kProgressWaiting(0x90, 0x90, 0x90);
constexpr int kDemoNewRunMs = 10000; // the demo shows a finished run this long

} // namespace

// The keeper loads a saved run from the documents folder; a problem with it is only shown.
// FIntents is cast to TLinkIntents to install the division guard, so a change to an axis's divider
// first asks MayChangeDivisionOf.
void TmDROMainForm::SetUpDivisionRun() {
    FRunKeeper = std::make_unique<TDivisionRunKeeper>(FOptions.documentsFolder);
    if (const auto problem = FRunKeeper->Load())
        FMessages.Show(QString::fromStdString(*problem));
    static_cast<TLinkIntents&>(*FIntents).SetDivisionGuard(
        [this](int axis) { return MayChangeDivisionOf(axis); });
}

// Requires SetUpDivisionRun to have created the keeper.
TDivisionRunKeeper& TmDROMainForm::DivisionRun() {
    return *FRunKeeper;
}

// Answers true at once when no run is on, or when the run is on another axis. Otherwise it asks,
// e.g. "A division run of 24 positions is on for axis X, 5 of them done…". A no keeps the run and
// refuses the change. A yes ends the run and redraws before allowing the change.
bool TmDROMainForm::MayChangeDivisionOf(int axis) {
    const TDivisionRun* run = FRunKeeper->Run();
    if (!run || run->Axis() != axis)
        return true;
    if (!Confirm(QStringLiteral("A division run of %1 positions is on for axis %2, %3 of them "
                                "done. End the run to make this change?")
                     .arg(run->Divider())
                     .arg(mAxisItem[static_cast<std::size_t>(axis)].Name->text())
                     .arg(run->DoneCount())))
        return false;
    FRunKeeper->End();
    // An empty step has event None, so DivisionRunChanged only redraws the progress and the run
    // page.
    DivisionRunChanged({});
    return true;
}

// In the demo, the first poll of axis 0 starts a run with that axis's current divider. After that,
// only the run's axis goes on: the keeper gets the current divider, a timed sample and the dwell,
// and returns a step.
void TmDROMainForm::FeedDivisionRun(int axis, const TPositionEvaluation& evaluation) {
    const TDROAxis& model = *FDROController->axis(axis);
    if (FOptions.demoRun && !FDemoRunStarted && axis == 0) {
        // the demo's operator works through a run on axis 0 from the start
        FDemoRunStarted = true;
        // A finished run left from before is ended, so that Start begins a fresh one.
        if (const TDivisionRun* old = FRunKeeper->Run(); old && old->Finished())
            FRunKeeper->End();
        FRunKeeper->Start(0, model.mGetCurrentDivider());
    }
    if (!FRunKeeper->RunsOn(axis))
        return;
    const TRunStep step =
        FRunKeeper->Poll(axis, model.mGetCurrentDivider(),
                         RunSampleOf(model, evaluation, TickCountMs()), FSettings.RunDwellMs);
    // DivisionRunChanged takes the keeper's error itself, so the error is taken here only for a
    // step without an event.
    if (step.event != TRunEvent::None)
        DivisionRunChanged(step);
    else if (const auto error = FRunKeeper->TakeError())
        Report(QStringLiteral("Division run: ") + QString::fromStdString(*error));
}

// AlreadyDone plays the double tone when there is one; a tone that cannot play is only logged.
// Finished logs the position count, and in the demo clears FDemoRunStarted after kDemoNewRunMs, so
// the next poll of axis 0 starts a new run. Every step then redraws.
void TmDROMainForm::DivisionRunChanged(const TRunStep& step) {
    if (step.event == TRunEvent::AlreadyDone && FDoubleTone && !FDoubleTone->Play())
        AddDebugLine("Division run: the warning tone cannot be played");
    if (step.event == TRunEvent::Finished) {
        AddDebugLine("Division run: all " + std::to_string(FRunKeeper->Run()->Divider()) +
                     " positions done");
        if (FOptions.demoRun)
            QTimer::singleShot(kDemoNewRunMs, this, Guarded([this] {
                                   FDemoRunStarted = false; // the next poll starts another
                               }));
    }
    ShowRunProgress();
    if (const auto error = FRunKeeper->TakeError())
        Report(QStringLiteral("Division run: ") + QString::fromStdString(*error));
}

// Keeps the dwell between 0 and cMaxRunDwellMs, e.g. -5 becomes 0. It is not saved here.
void TmDROMainForm::SetRunDwell(std::int32_t milliseconds) {
    FSettings.RunDwellMs = std::clamp(milliseconds, 0, cMaxRunDwellMs);
}

// Null when the row's value widget is not a TReadoutButton; every caller here checks for that.
TReadoutButton* TmDROMainForm::Readout(int row) const {
    return dynamic_cast<TReadoutButton*>(mAxisItem[static_cast<std::size_t>(row)].Value);
}

// Starts from the button's last reading. Without an evaluation, the old values stay but current
// becomes false. Warn-level deviations are divided by 1000, e.g. 50 gives 0.05. The half span is
// half of PhiDiv.
void TmDROMainForm::ShowGauge(int row, const TPositionEvaluation* evaluation) {
    TReadoutButton* value = Readout(row);
    if (!value)
        return;
    TGaugeReading reading = value->Gauge();
    reading.current = evaluation != nullptr;
    if (evaluation) {
        const TPositionMonitor& monitor = *FDROController->axis(row)->Params().PositionMonitor;
        reading.deviation = evaluation->Deviation;
        reading.finest = monitor.WarnLevel[0].Deviation / 1000.0;
        reading.fine = monitor.WarnLevel[1].Deviation / 1000.0;
        reading.rough = monitor.WarnLevel[2].Deviation / 1000.0;
        reading.halfSpan = evaluation->PhiDiv / 2;
        for (std::size_t i = 0; i < 3; ++i)
            reading.colours[i] = QColor::fromRgba(FSettings.WarnLevelColor[i]);
        // The fraction of a turn, e.g. 90° gives 0.25, which RefreshRunPage passes to the run
        // page.
        FTurn[static_cast<std::size_t>(row)] = evaluation->PhiCurrent / 360.0;
    }
    value->SetGauge(WithProgress(row, reading));
}

// Only the run's axis gets progress, as done/divider, e.g. "5/24". Its colour follows the order
// warning, then finished, then waiting, then plain. A missing keeper is allowed and leaves the
// progress empty.
TGaugeReading TmDROMainForm::WithProgress(int row, TGaugeReading reading) const {
    const TDivisionRun* run = FRunKeeper ? FRunKeeper->Run() : nullptr;
    if (!run || run->Axis() != row) {
        reading.progress.clear();
        return reading;
    }
    reading.progress = QStringLiteral("%1/%2").arg(run->DoneCount()).arg(run->Divider());
    reading.progressColour = run->Warning()          ? kProgressWarned
                             : run->Finished()       ? kProgressFinished
                             : FRunKeeper->Waiting() ? kProgressWaiting
                                                     : kProgress;
    return reading;
}

// Redraws every row's progress over its current reading, then the run page.
void TmDROMainForm::ShowRunProgress() {
    for (int row = 0; row < 3; ++row)
        if (TReadoutButton* value = Readout(row))
            value->SetGauge(WithProgress(row, value->Gauge()));
    RefreshRunPage();
}

// Only acts while the run page is the current tab. It takes the run's axis, or the selected axis
// when no run is on. The turn is passed only if that row's gauge is current; otherwise it passes
// nullopt.
void TmDROMainForm::RefreshRunPage() {
    if (!RunPage || FTabList->currentWidget() != RunPage)
        return;
    const TDivisionRun* run = FRunKeeper->Run();
    const auto axis = static_cast<std::size_t>(run ? run->Axis() : mAxisSelIdx);
    const TReadoutButton* value = Readout(static_cast<int>(axis));
    const bool current = value && value->Gauge().current;
    RunPage->Refresh(current ? std::optional<double>(FTurn[axis]) : std::nullopt);
}
