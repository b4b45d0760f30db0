/*
 * Tracks one division run. Feed turns polls into a rest on one position, and it counts that
 * position after the dwell or warns once when the position is already done. Mark counts the
 * position at once, and both go through Count, which updates FDone, FDoneCount and the bounded
 * FHistory. FRest is the shared state: its handled flag blocks any further event until the axis
 * leaves the window or moves to another position. DoneRanges and ParseDoneRanges convert the done
 * flags to and from text.
 */
#include "DivisionRun.h"

#include <algorithm>
#include <charconv>

TDivisionRun::TDivisionRun(int axis, std::uint16_t divider, std::string id)
    : TDivisionRun(axis, divider, std::move(id), std::vector<bool>(divider, false), {}) {}

TDivisionRun::TDivisionRun(int axis, std::uint16_t divider, std::string id, std::vector<bool> done,
                           std::vector<std::int32_t> history)
    : FAxis(axis), FDivider(divider), FId(std::move(id)), FDone(std::move(done)),
      FHistory(std::move(history)) {
    // The flags are padded or trimmed to the divider, and the count is taken from them. The
    // history keeps only the latest cRunUndoDepth entries, dropping the oldest.
    FDone.resize(FDivider, false);
    FDoneCount = static_cast<std::int32_t>(std::count(FDone.begin(), FDone.end(), true));
    if (FHistory.size() > cRunUndoDepth)
        FHistory.erase(FHistory.begin(),
                       FHistory.end() - static_cast<std::ptrdiff_t>(cRunUndoDepth));
}

bool TDivisionRun::IsDone(std::int32_t position) const {
    return IsPosition(position) && FDone[static_cast<std::size_t>(position)];
}

TRunStep TDivisionRun::Feed(const TRunSample& sample, std::int64_t dwellMs) {
    // Leaving the finest window ends the rest, so the next time the axis enters, the time starts
    // again from zero.
    if (!sample.inFinest || !IsPosition(sample.position)) {
        FRest.reset();
        FWarning = false;
        return {};
    }
    // For example, with a last poll at 1000 ms and this one at 2500 ms, the gap of 1500 exceeds
    // cRunGapMs, sinceMs becomes 2500 and the time held is 0.
    if (FRest && FRest->position == sample.position && sample.timeMs - FRest->lastMs > cRunGapMs)
        FRest->sinceMs = sample.timeMs; // polls were missing: the rest starts now
    // A new position starts a fresh rest, which also clears handled and the warning.
    if (!FRest || FRest->position != sample.position) {
        FRest = TRest{sample.position, sample.timeMs, sample.timeMs, sample.deviation, false};
        FWarning = false;
    }
    FRest->lastMs = sample.timeMs;
    FRest->deviation = sample.deviation;
    if (FRest->handled)
        return {};
    const std::int64_t held = sample.timeMs - FRest->sinceMs;
    if (IsDone(sample.position)) {
        // With a dwell of 2000 ms it warns after 500 ms, with 300 ms after 300 ms, and with 0
        // after 500 ms.
        const std::int64_t restMs = dwellMs > 0 ? std::min(dwellMs, cRunRestMs) : cRunRestMs;
        if (held < restMs)
            return {};
        FRest->handled = true;
        FWarning = true;
        return {TRunEvent::AlreadyDone, sample.position, sample.deviation};
    }
    // A dwell of 0 or less never counts a position, so only Mark does.
    if (dwellMs <= 0 || held < dwellMs)
        return {};
    FRest->handled = true;
    return Count(sample.position, sample.deviation);
}

TRunStep TDivisionRun::Mark() {
    if (!FRest)
        return {TRunEvent::NotOnAPosition, -1, 0.0};
    FRest->handled = true;
    // A rest that has already counted its own position lands here, so a second mark gives the
    // warning.
    if (IsDone(FRest->position)) {
        FWarning = true;
        return {TRunEvent::AlreadyDone, FRest->position, FRest->deviation};
    }
    return Count(FRest->position, FRest->deviation);
}

// The caller must pass a valid position that is not yet done, or FDoneCount would go past the
// divider and Finished would never become true.
TRunStep TDivisionRun::Count(std::int32_t position, double deviation) {
    FDone[static_cast<std::size_t>(position)] = true;
    ++FDoneCount;
    FHistory.push_back(position);
    // The 101st entry drops the oldest one, so Undo reaches back at most cRunUndoDepth positions.
    if (FHistory.size() > cRunUndoDepth)
        FHistory.erase(FHistory.begin());
    return {Finished() ? TRunEvent::Finished : TRunEvent::Counted, position, deviation};
}

std::optional<std::int32_t> TDivisionRun::Undo() {
    if (FHistory.empty())
        return std::nullopt;
    const std::int32_t position = FHistory.back();
    FHistory.pop_back();
    FDone[static_cast<std::size_t>(position)] = false;
    --FDoneCount;
    if (FRest && FRest->position == position) {
        // Without this, the axis still standing on the position would count it again at the next
        // poll once the dwell had passed.
        FRest->handled = true; // it counts again only after the axis has left it
        FWarning = false;
    }
    return position;
}

void TDivisionRun::Interrupt() {
    FRest.reset();
    FWarning = false;
}

std::int32_t TDivisionRun::Next() const {
    if (Finished())
        return -1;
    // For example, with divider 8 and 7 as the latest position done, the search starts at (7 + 1)
    // % 8 = 0.
    const std::int32_t start = FHistory.empty() ? 0 : (FHistory.back() + 1) % FDivider;
    for (std::int32_t i = 0; i < FDivider; ++i) {
        const std::int32_t position = (start + i) % FDivider;
        if (!FDone[static_cast<std::size_t>(position)])
            return position;
    }
    return -1;
}

std::optional<std::int32_t> TDivisionRun::Standing() const {
    if (!FRest)
        return std::nullopt;
    return FRest->position;
}

bool TDivisionRun::IsPosition(std::int32_t position) const {
    return position >= 0 && position < FDivider;
}

// For example, flags 1,1,1,0,1 give "0-2,4", and no done flags give an empty string.
std::string DoneRanges(const std::vector<bool>& done) {
    std::string text;
    for (std::size_t i = 0; i < done.size();) {
        if (!done[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end + 1 < done.size() && done[end + 1])
            ++end;
        if (!text.empty())
            text += ',';
        text += std::to_string(i);
        if (end > i)
            text += '-' + std::to_string(end);
        i = end + 1;
    }
    return text;
}

namespace {

std::optional<std::int32_t> ParsePosition(std::string_view text, std::uint16_t divider) {
    std::int32_t value = 0;
    // from_chars takes neither spaces nor a leading '+'. A minus sign is read, but any negative
    // value is rejected below.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0 ||
        value >= divider)
        return std::nullopt;
    return value;
}

} // namespace

// Empty text gives all flags false, and overlapping ranges such as "0-3,2" are accepted. Any empty
// range, a reversed range such as "3-1" or a position outside the divider rejects the whole text.
std::optional<std::vector<bool>> ParseDoneRanges(const std::string& text, std::uint16_t divider) {
    std::vector<bool> done(divider, false);
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view range = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Without this check, the loop would end quietly after the last comma and accept the text.
        if (comma != std::string_view::npos && rest.empty())
            return std::nullopt; // a trailing comma
        const std::size_t dash = range.find('-');
        const auto first = ParsePosition(range.substr(0, dash), divider);
        const auto last =
            dash == std::string_view::npos ? first : ParsePosition(range.substr(dash + 1), divider);
        if (!first || !last || *last < *first)
            return std::nullopt;
        for (std::int32_t p = *first; p <= *last; ++p)
            done[static_cast<std::size_t>(p)] = true;
    }
    return done;
}
