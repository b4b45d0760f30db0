#pragma once
// A division run: one axis, the divider in force when it started, and which of its positions
// have been done. A position counts as done when the axis has stood inside its finest window
// for the dwell time, or when the operator marks it while the axis stands there; coming to rest
// on a position that is already done is a warning. Positions are numbered as the divider view
// shows them, 0 to divider - 1. Times are the caller's milliseconds: no clock, no files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One poll of the run's axis.
struct TRunSample {
    std::int64_t timeMs = 0;
    std::int32_t position = 0; // the nearest divider position, 0 .. divider - 1
    double deviation = 0.0;    // degrees from it
    bool inFinest = false;     // inside the finest warn window
};

enum class TRunEvent {
    None,
    Counted,       // the position is done now
    Finished,      // counted, and it was the last one
    AlreadyDone,   // at rest on a position done before: the warning
    NotOnAPosition // a mark while the axis is outside every finest window
};

struct TRunStep {
    TRunEvent event = TRunEvent::None;
    std::int32_t position = -1;
    double deviation = 0.0; // at the moment it counted
};

// An axis inside a window this long has come to rest there: a done position warns then (or
// after the dwell, when that is shorter).
inline constexpr std::int64_t cRunRestMs = 500;
// Polls further apart than this (a lost link) start the time at rest anew: nobody knows where
// the axis was in between.
inline constexpr std::int64_t cRunGapMs = 1000;
// Undo reaches back this many positions.
inline constexpr std::size_t cRunUndoDepth = 100;

class TDivisionRun {
public:
    // A new run, nothing done. divider >= 1.
    TDivisionRun(int axis, std::uint16_t divider, std::string id);
    // A run as it was saved: `done` holds `divider` flags, `history` the latest positions done,
    // oldest first (each one done).
    TDivisionRun(int axis, std::uint16_t divider, std::string id, std::vector<bool> done,
                 std::vector<std::int32_t> history);

    int Axis() const { return FAxis; }
    std::uint16_t Divider() const { return FDivider; }
    const std::string& Id() const { return FId; }

    // A poll of the run's axis; dwellMs 0: only marks count.
    TRunStep Feed(const TRunSample& sample, std::int64_t dwellMs);
    // The operator's mark: the position the axis stands on now counts.
    TRunStep Mark();
    // Takes back the latest position done, if undo still reaches it. The axis must leave the
    // position before it can count again.
    std::optional<std::int32_t> Undo();
    // No polls for a while (a lost link): the time at rest starts anew.
    void Interrupt();

    std::int32_t DoneCount() const { return FDoneCount; }
    bool IsDone(std::int32_t position) const;
    bool Finished() const { return FDoneCount == FDivider; }
    // The first position not done after the latest one done (from 0 when none is), going
    // round; -1 when all are done.
    std::int32_t Next() const;
    // The position the axis stands on inside its finest window, if it does.
    std::optional<std::int32_t> Standing() const;
    // At rest on a position done before, until the axis leaves it.
    bool Warning() const { return FWarning; }
    const std::vector<bool>& Done() const { return FDone; }
    const std::vector<std::int32_t>& History() const { return FHistory; }

private:
    bool IsPosition(std::int32_t position) const;
    TRunStep Count(std::int32_t position, double deviation);

    struct TRest {
        std::int32_t position = 0;
        std::int64_t sinceMs = 0;
        std::int64_t lastMs = 0;
        double deviation = 0.0;
        bool handled = false; // counted or warned: nothing more until the axis leaves
    };

    int FAxis;
    std::uint16_t FDivider;
    std::string FId;
    std::vector<bool> FDone;
    std::int32_t FDoneCount = 0;
    std::vector<std::int32_t> FHistory;
    std::optional<TRest> FRest;
    bool FWarning = false;
};

// "0-7,9,12-13": the positions done, as ranges.
std::string DoneRanges(const std::vector<bool>& done);
// The flags of "0-7,9"; nothing when the text is malformed or names a position outside
// 0 .. divider - 1.
std::optional<std::vector<bool>> ParseDoneRanges(const std::string& text, std::uint16_t divider);
