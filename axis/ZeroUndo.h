#pragma once
// Undo of a zero: a touch on the large read-out sets a relative zero over the previous one, and
// on a touch screen that happens by accident. What the zero (or the choice of another work
// piece) replaced is offered back for cZeroUndoMs; taking it restores that state exactly. Times
// are the caller's milliseconds.

#include "AxisConstants.h"

#include <cstdint>
#include <optional>

class TDROAxis;

inline constexpr std::int64_t cZeroUndoMs = 10000;

// What a zero of one axis changes.
struct TAxisZeroState {
    double Shift = 0.0;
    bool ShiftEnabled = false;
    TAxisViewMode ViewMode = vmDEGREE;
    std::uint8_t WorkPiece = 0;
    bool operator==(const TAxisZeroState&) const = default;
};

TAxisZeroState ZeroStateOf(const TDROAxis& axis);

struct TZeroUndoEntry {
    int Axis = 0;
    TAxisZeroState Before;
    bool WorkPieceChosen = false; // the controller must be given the piece's offset again
};

class TZeroUndo {
public:
    // A zero or a work-piece choice on `entry.Axis`; an older offer is dropped (only the latest
    // change can be undone, and the operator sees which axis it was).
    void Offer(const TZeroUndoEntry& entry, std::int64_t nowMs);
    // The offer standing at `nowMs`, if any.
    std::optional<TZeroUndoEntry> Offered(std::int64_t nowMs) const;
    // The offer standing at `nowMs`, withdrawn: it can be taken once.
    std::optional<TZeroUndoEntry> Take(std::int64_t nowMs);
    void Withdraw() { FEntry.reset(); }

private:
    std::optional<TZeroUndoEntry> FEntry;
    std::int64_t FOfferedAtMs = 0;
};
