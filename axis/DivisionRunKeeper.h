#pragma once
// The panel's division run together with its files: whatever changes the run is saved at once
// (a lost link, a restart or a power cut resume it as it was), and every position done or taken
// back goes into the record. One run at a time. A write that fails leaves the run going on in
// memory and is kept for the window to report, once until a write succeeds again.

#include "DivisionRun.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

class TDROAxis;
struct TPositionEvaluation;

// The run's view of one poll of an axis, after its evaluation.
TRunSample RunSampleOf(const TDROAxis& axis, const TPositionEvaluation& evaluation,
                       std::int64_t nowMs);

class TDivisionRunKeeper {
public:
    using TWallClock = std::function<std::time_t()>;
    // `folder`: the documents folder.
    explicit TDivisionRunKeeper(
        std::string folder, TWallClock clock = [] { return std::time(nullptr); });

    // Resumes the run saved in the folder, if there is one; the problem of a damaged file.
    std::optional<std::string> Load();

    const TDivisionRun* Run() const { return FRun ? &*FRun : nullptr; }
    bool RunsOn(int axis) const { return FRun && FRun->Axis() == axis; }
    // The divider in force on the run's axis is not the run's: nothing counts until it is.
    bool Waiting() const { return FWaiting; }

    // A new run of `divider` positions on `axis`, replacing none: false while one is on.
    bool Start(int axis, std::uint16_t divider);
    // A poll of `axis` with the divider in force; polls of other axes change nothing.
    TRunStep Poll(int axis, std::uint16_t divider, const TRunSample& sample, std::int64_t dwellMs);
    TRunStep Mark();
    std::optional<std::int32_t> Undo();
    void End();
    // The link went down: the time at rest starts anew with the next poll.
    void Interrupt();

    std::string RunPath() const;
    std::string LogPath() const;
    // The first write refused since the last call (and since the last write that succeeded).
    std::optional<std::string> TakeError();

private:
    void Save();
    void Log(const char* event, std::optional<std::int32_t> position,
             std::optional<double> deviation);
    // Runs a write; a refusal is kept for TakeError.
    void Write(const std::function<void()>& write);

    std::string FFolder;
    TWallClock FClock;
    std::optional<TDivisionRun> FRun;
    bool FWaiting = false;
    bool FFailing = false;
    std::optional<std::string> FError;
};
