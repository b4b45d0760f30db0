/*
 * Keeps the link's state, its reason and its error counters, and turns them into the status line.
 * Each event method moves the state: Connected and Answered set Live, TimedOut turns Live into
 * NoAnswer, and Lost, Reconnecting and NotConnected set their own states. Text joins the state's
 * words with the counters, which show only once a link has ever come up.
 */
#include "LinkHealth.h"

#include <algorithm>

void TLinkHealth::Connected(std::uint32_t now, bool reconnection) {
    if (reconnection) {
        ++FReconnects;
    } else {
        // An operator connection starts the counters afresh; a reconnection keeps them and counts
        // itself.
        FTimeouts = FCrcErrors = FRefused = FReconnects = 0;
    }
    FEverConnected = true;
    FState = TState::Live;
    FReason.clear();
    FAttempt = 0;
    FTimeoutsInRow = 0;
    FLastAnswer = now;
}

void TLinkHealth::Answered(std::uint32_t now) {
    FState = TState::Live;
    FTimeoutsInRow = 0;
    FLastAnswer = now;
}

void TLinkHealth::TimedOut() {
    ++FTimeouts;
    ++FTimeoutsInRow;
    // Only Live turns into NoAnswer; in any other state a time-out just grows the counters.
    if (FState == TState::Live)
        FState = TState::NoAnswer;
}

void TLinkHealth::CrcError() {
    ++FCrcErrors;
    FTimeoutsInRow = 0; // bytes came: the controller is there
}

void TLinkHealth::Refused() {
    ++FRefused;
    FTimeoutsInRow = 0;
}

void TLinkHealth::Lost() {
    FState = TState::Lost;
    FTimeoutsInRow = 0;
}

void TLinkHealth::Reconnecting(int attempt, std::string reason) {
    FState = TState::Reconnecting;
    FAttempt = attempt;
    FReason = std::move(reason);
}

void TLinkHealth::NotConnected(std::string reason) {
    FState = TState::NotConnected;
    FReason = std::move(reason);
    FTimeoutsInRow = 0;
}

std::string TLinkHealth::Text(std::uint32_t now) const {
    const std::string counts = Counts();
    return counts.empty() ? Words(now) : Words(now) + " \u00b7 " + counts;
}

std::string TLinkHealth::Counts() const {
    if (!FEverConnected)
        return std::string();
    return "time-outs " + std::to_string(FTimeouts) + " \u00b7 CRC " + std::to_string(FCrcErrors) +
           " \u00b7 refused " + std::to_string(FRefused) + " \u00b7 reconnects " +
           std::to_string(FReconnects);
}

std::string TLinkHealth::Words(std::uint32_t now) const {
    std::string words;
    switch (FState) {
    case TState::NotConnected:
        words = "Not connected: " + FReason;
        break;
    case TState::Live:
        words = "Live";
        break;
    case TState::NoAnswer:
        // Elapsed whole seconds come from an unsigned subtraction: last answer at 3200 ms and now
        // 15500 gives 12 s, and this also holds across a tick-count wrap.
        words = "No answer for " +
                std::to_string(static_cast<std::uint32_t>(now - FLastAnswer) / 1000) + " s";
        break;
    case TState::Lost:
        words = "Link lost";
        break;
    case TState::Reconnecting:
        words = "Reconnecting\u2026 (attempt " + std::to_string(FAttempt) + ")";
        if (!FReason.empty())
            words += ", last: " + FReason;
        break;
    }
    return words;
}

std::uint32_t TLinkHealth::ReconnectPauseMs(int attempt) {
    // attempt minus one is clamped to 0..3 before the shift: 1 gives 1000 ms, 2 gives 2000, 3
    // gives 4000, 4 and beyond give 8000, and 0 or less gives 1000.
    return 1000u << std::clamp(attempt - 1, 0, 3);
}
