/*
 * Keeps the simulated board's fault schedule. Take uses it up one exchange at a time, checking the
 * per-command plans first, then the queued run, then the random draw.
 */
#include "SimFaults.h"

namespace sim {

void FaultPlan::Next(Fault fault, int exchanges) {
    queued_ = fault;
    queuedCount_ = exchanges;
}

void FaultPlan::Random(Fault fault, double rate, std::uint32_t seed) {
    random_ = fault;
    rate_ = rate;
    rng_.seed(seed);
}

void FaultPlan::ForCommand(std::uint8_t command, Fault fault, int exchanges) {
    byCommand_[command] = {fault, exchanges};
}

void FaultPlan::Clear() {
    *this = FaultPlan();
}

Fault FaultPlan::Take(std::uint8_t command) {
    if (const auto planned = byCommand_.find(command);
        planned != byCommand_.end() && planned->second.second > 0) {
        // Used-up command entries stay in the map with a count of 0 and are skipped.
        --planned->second.second;
        return planned->second.first;
    }
    if (queuedCount_ > 0) {
        --queuedCount_;
        return queued_;
    }
    // The generator advances only when a random fault is set and no earlier plan has answered.
    if (random_ != Fault::None && std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate_)
        return random_;
    return Fault::None;
}

} // namespace sim
