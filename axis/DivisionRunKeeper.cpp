/*
 * Keeps one division run in memory and mirrors every change to disk. Each change is saved to the
 * run file and, through Log, appended to the record. Every file operation goes through Write,
 * which catches EFileWriteError and keeps only the first refusal of a failing streak for
 * TakeError, so the run itself goes on whatever the disk does. Log reads the run's axis, divider
 * and id, so it may only be called while FRun holds a run.
 */
#include "DivisionRunKeeper.h"

#include "AtomicFile.h"
#include "AxisConstants.h"
#include "DROAxis.h"
#include "DivisionRunFiles.h"
#include "PositionEvaluation.h"

#include <utility>

namespace {

std::string Formatted(std::time_t time, const char* format) {
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    // strftime returns 0 when the text does not fit the 32 bytes, which gives an empty string.
    // Both formats used here give 15 and 19 characters.
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
    return std::string(text, length);
}

} // namespace

TRunSample RunSampleOf(const TDROAxis& axis, const TPositionEvaluation& evaluation,
                       std::int64_t nowMs) {
    TRunSample sample;
    sample.timeMs = nowMs;
    const std::int32_t divider = axis.mGetCurrentDivider();
    // Just below 360 degrees the nearest position is the divider itself: position 0 again.
    sample.position = divider > 0 ? evaluation.PosIndex % divider : 0;
    sample.deviation = evaluation.Deviation;
    // True only when the flags' position class is exactly flPOS_OK.
    sample.inFinest = (axis.mGetFlags() & flPOS_CLASS_MASK) == flPOS_OK;
    return sample;
}

TDivisionRunKeeper::TDivisionRunKeeper(std::string folder, TWallClock clock)
    : FFolder(std::move(folder)), FClock(std::move(clock)) {}

std::string TDivisionRunKeeper::RunPath() const {
    return FFolder + "/" + cDivisionRunFileName;
}

std::string TDivisionRunKeeper::LogPath() const {
    return FFolder + "/" + cDivisionLogFileName;
}

std::optional<std::string> TDivisionRunKeeper::Load() {
    TRunFileLoad load = LoadDivisionRun(RunPath());
    FRun = std::move(load.run);
    FWaiting = false;
    return load.problem;
}

bool TDivisionRunKeeper::Start(int axis, std::uint16_t divider) {
    // A second run is refused rather than replacing the first, and so is a zero divider.
    if (FRun || divider == 0)
        return false;
    // The run id is the local start time to the second, in 15 characters.
    FRun.emplace(axis, divider, Formatted(FClock(), "%Y%m%d-%H%M%S"));
    FWaiting = false;
    Save();
    Log("started", std::nullopt, std::nullopt);
    return true;
}

TRunStep TDivisionRunKeeper::Poll(int axis, std::uint16_t divider, const TRunSample& sample,
                                  std::int64_t dwellMs) {
    if (!FRun || FRun->Axis() != axis)
        return {};
    // Recomputed on every poll of the run's axis, so waiting clears by itself once the divider in
    // force matches the run's again. Interrupting restarts the time at rest, so a dwell begun
    // under the wrong divider never counts.
    FWaiting = divider != FRun->Divider();
    if (FWaiting) {
        FRun->Interrupt();
        return {};
    }
    const TRunStep step = FRun->Feed(sample, dwellMs);
    // Only Counted and Finished change the saved state; any other event leaves both files
    // untouched.
    if (step.event == TRunEvent::Counted || step.event == TRunEvent::Finished) {
        Save();
        Log("done", step.position, step.deviation);
    }
    return step;
}

TRunStep TDivisionRunKeeper::Mark() {
    // Without a run, or while waiting, nothing can be marked: position -1 says so.
    if (!FRun || FWaiting)
        return {TRunEvent::NotOnAPosition, -1, 0.0};
    const TRunStep step = FRun->Mark();
    if (step.event == TRunEvent::Counted || step.event == TRunEvent::Finished) {
        Save();
        Log("done", step.position, step.deviation);
    }
    return step;
}

std::optional<std::int32_t> TDivisionRunKeeper::Undo() {
    if (!FRun)
        return std::nullopt;
    const std::optional<std::int32_t> position = FRun->Undo();
    if (position) {
        Save();
        Log("undone", position, std::nullopt);
    }
    return position;
}

void TDivisionRunKeeper::End() {
    if (!FRun)
        return;
    // Log reads FRun, so the end is recorded before the run is dropped.
    Log("ended", std::nullopt, std::nullopt);
    Write([this] { RemoveDivisionRun(RunPath()); });
    FRun.reset();
    FWaiting = false;
}

void TDivisionRunKeeper::Interrupt() {
    if (FRun)
        FRun->Interrupt();
}

std::optional<std::string> TDivisionRunKeeper::TakeError() {
    return std::exchange(FError, std::nullopt);
}

void TDivisionRunKeeper::Save() {
    Write([this] { SaveDivisionRun(RunPath(), *FRun); });
}

void TDivisionRunKeeper::Log(const char* event, std::optional<std::int32_t> position,
                             std::optional<double> deviation) {
    const TRunLogLine line{Formatted(FClock(), "%Y-%m-%d %H:%M:%S"),
                           FRun->Axis(),
                           FRun->Divider(),
                           position,
                           deviation,
                           FRun->Id(),
                           event};
    // The line is captured by reference; Write calls the lambda before returning.
    Write([this, &line] { AppendDivisionLog(LogPath(), line); });
}

void TDivisionRunKeeper::Write(const std::function<void()>& write) {
    try {
        write();
        FFailing = false;
    } catch (const EFileWriteError& e) {
        // Only the first refusal of a streak is kept, and a success ends the streak. Example:
        // fail, fail, succeed, fail keeps the first and fourth messages; the second overwrites
        // nothing. A success does not clear a message not yet taken.
        if (!std::exchange(FFailing, true))
            FError = e.what();
    }
}
