#include "ApproachDirection.h"

TApproach ApproachFromInt(int value) {
    switch (value) {
    case 1:
        return TApproach::Increasing;
    case 2:
        return TApproach::Decreasing;
    default:
        return TApproach::Off;
    }
}

std::string ApproachNotice(TApproach wanted) {
    switch (wanted) {
    case TApproach::Increasing:
        return "back off and approach \u21bb";
    case TApproach::Decreasing:
        return "back off and approach \u21ba";
    case TApproach::Off:
        break;
    }
    return {};
}

bool TApproachJudge::Feed(TApproach wanted, std::int64_t increments, bool inFinest) {
    const bool atRest = FLast && *FLast == increments;
    if (FLast && *FLast != increments)
        FMotion = increments > *FLast ? 1 : -1;
    FLast = increments;
    if (wanted == TApproach::Off) {
        FNotice = false;
        return false;
    }
    // judged only where the axis stands still on a position, from the way it came there; a
    // reversal inside the window is the way it came
    if (atRest && inFinest && FMotion != 0) {
        const int right = wanted == TApproach::Increasing ? 1 : -1;
        FNotice = FMotion != right;
    }
    return FNotice;
}

void TApproachJudge::Reset() {
    FLast.reset();
    FMotion = 0;
    FNotice = false;
}
