#pragma once
// Faults the simulated board can show on request, for the next N exchanges or at random.

#include <cstdint>
#include <map>
#include <random>
#include <utility>

namespace sim {

enum class Fault {
    None,
    NoReply,            // the request is swallowed
    LateReply,          // the reply comes after the configured delay
    BadCrc,             // the checksum byte is wrong
    WrongStartByte,     // the reply does not start with "$"
    GarbageBeforeFrame, // a few stray bytes precede the reply
    NotAccepted,        // status "not accepted", and the command takes no effect
    CloseMidReply,      // the link is closed halfway through the reply
};

class FaultPlan {
public:
    // The next `exchanges` exchanges show `fault` (replacing what was queued).
    void Next(Fault fault, int exchanges = 1);
    // After the queued ones, each exchange shows `fault` with probability `rate`.
    void Random(Fault fault, double rate, std::uint32_t seed);
    // The next `exchanges` requests with this command code show `fault`, whatever else is
    // planned; other commands are not affected.
    void ForCommand(std::uint8_t command, Fault fault, int exchanges = 1);
    void Clear();
    // Decides the fault of one exchange for a request with this command code.
    Fault Take(std::uint8_t command);

private:
    Fault queued_ = Fault::None;
    int queuedCount_ = 0;
    std::map<std::uint8_t, std::pair<Fault, int>> byCommand_;
    Fault random_ = Fault::None;
    double rate_ = 0.0;
    std::mt19937 rng_;
};

} // namespace sim
