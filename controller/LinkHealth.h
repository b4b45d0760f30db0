#pragma once
// What the link to the controller is doing, in words for the main page's link line, with the
// counts since the operator's connection: time-outs, CRC errors, refused polls, reconnects.
// It also decides the poll's back-off (a silent controller is asked once a second) and the
// pauses between reconnection attempts. Pure bookkeeping: times come in as millisecond ticks.

#include <cstdint>
#include <string>

class TLinkHealth {
public:
    enum class TState : std::uint8_t { NotConnected, Live, NoAnswer, Lost, Reconnecting };

    static constexpr int cBackOffAfterTimeouts = 3; // time-outs in a row before the back-off
    static constexpr std::uint32_t cBackOffIntervalMs = 1000;

    // The link came up: fresh counts for the operator's connection, one more reconnect for
    // an automatic one.
    void Connected(std::uint32_t now, bool reconnection);
    // A poll's result.
    void Answered(std::uint32_t now); // accepted: live, and the back-off ends
    void TimedOut();                  // no reply, or the request could not be sent
    void CrcError();
    void Refused();
    // The link went away while it was wanted.
    void Lost();
    // Automatic reconnection: attempt `attempt` (from 1) is under way or waiting; `reason`
    // says why the attempt before it failed (empty for the first).
    void Reconnecting(int attempt, std::string reason);
    // No link, and none is being sought.
    void NotConnected(std::string reason);

    TState State() const { return FState; }
    // Three polls in a row timed out, and no reply came since.
    bool BackedOff() const { return FTimeoutsInRow >= cBackOffAfterTimeouts; }
    // The line, e.g. "No answer for 3 s · time-outs 30 · CRC 0 · refused 0 ·
    // reconnects 1": the words, then the counts (none before the first connection).
    std::string Text(std::uint32_t now) const;
    std::string Words(std::uint32_t now) const;
    std::string Counts() const;

    // Pause before reconnection attempt `attempt` (from 1): 1, 2, 4, then 8 s.
    static std::uint32_t ReconnectPauseMs(int attempt);

    int Timeouts() const { return FTimeouts; }
    int CrcErrors() const { return FCrcErrors; }
    int RefusedPolls() const { return FRefused; }
    int Reconnects() const { return FReconnects; }

private:
    TState FState = TState::NotConnected;
    std::string FReason; // why not connected, or why the last attempt failed
    int FAttempt = 0;
    int FTimeoutsInRow = 0;
    std::uint32_t FLastAnswer = 0; // tick of the last reply (or of the connection)
    int FTimeouts = 0, FCrcErrors = 0, FRefused = 0, FReconnects = 0;
    bool FEverConnected = false;
};
