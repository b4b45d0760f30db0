#include "ZeroUndo.h"

#include "DROAxis.h"

TAxisZeroState ZeroStateOf(const TDROAxis& axis) {
    const TAxisParams& params = axis.Params();
    return TAxisZeroState{params.StoredShift(), params.ShiftEnabled(), params.ViewMode,
                          params.CurrentW0Index};
}

void TZeroUndo::Offer(const TZeroUndoEntry& entry, std::int64_t nowMs) {
    FEntry = entry;
    FOfferedAtMs = nowMs;
}

std::optional<TZeroUndoEntry> TZeroUndo::Offered(std::int64_t nowMs) const {
    // a clock that went back counts as expired too: the offer is not kept open by it
    if (!FEntry || nowMs < FOfferedAtMs || nowMs - FOfferedAtMs >= cZeroUndoMs)
        return std::nullopt;
    return FEntry;
}

std::optional<TZeroUndoEntry> TZeroUndo::Take(std::int64_t nowMs) {
    std::optional<TZeroUndoEntry> entry = Offered(nowMs);
    FEntry.reset();
    return entry;
}
