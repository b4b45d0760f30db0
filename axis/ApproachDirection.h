#pragma once
// The approach direction of an axis: dividing heads and rotary tables are turned onto a position
// from one side, so that the worm's backlash is taken up. The judge watches the encoder from
// poll to poll and tells when the axis came to rest inside a position's finest window having
// last moved the other way; the notice stays until the axis rests in a finest window again
// having arrived the right way. No clock, no files.

#include <cstdint>
#include <optional>
#include <string>

enum class TApproach : std::uint8_t { Off = 0, Increasing = 1, Decreasing = 2 };

// The approach read from a settings value; anything else is Off.
TApproach ApproachFromInt(int value);

// The row's words for an axis that must be backed off: "back off and approach ↻" (increasing)
// or "… ↺" (decreasing); empty for Off.
std::string ApproachNotice(TApproach wanted);

class TApproachJudge {
public:
    // One poll: the raw encoder increments and whether the axis stands inside the finest window
    // of a divider position. True while the row should show the notice.
    bool Feed(TApproach wanted, std::int64_t increments, bool inFinest);
    // The link went down: how the axis moved in between is unknown, the notice goes.
    void Reset();
    bool Notice() const { return FNotice; }

private:
    std::optional<std::int64_t> FLast;
    int FMotion = 0; // the direction of the latest movement: +1, -1, 0 before any
    bool FNotice = false;
};
