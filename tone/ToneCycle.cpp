/*
 * Builds one cycle of a tone as 16-bit samples, a full-scale sine pulse followed by silence, after
 * CycleLength turns both durations from milliseconds into sample counts at SampleRate.
 */
#include "ToneCycle.h"

#include <algorithm>
#include <cmath>

namespace {
// durations come from the operator; the product must not overflow 32 bits
std::int32_t Samples(std::int32_t milliseconds) {
    // The product is formed in 64 bits and clamped back into 32 bits, so a huge or negative
    // duration yields INT32_MAX or a negative count instead of wrapping.
    const std::int64_t samples = static_cast<std::int64_t>(milliseconds) * SampleRate / 1000;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(samples, INT32_MIN, INT32_MAX));
}
} // namespace

TCycleLength CycleLength(std::int32_t pulseMs, std::int32_t waitMs) {
    // A pulse keeps at least one sample and a negative pause becomes zero, so the cycle is never
    // empty.
    return {std::max(Samples(pulseMs), 1), std::max(Samples(waitMs), 0)};
}

void FillCycle(std::vector<std::int16_t>& cycle, std::int32_t frequency, std::int32_t pulseMs,
               std::int32_t waitMs) {
    const TCycleLength length = CycleLength(pulseMs, waitMs);
    cycle.assign(static_cast<std::size_t>(length.pulseSamples) +
                     static_cast<std::size_t>(length.pauseSamples),
                 0);
    // The phase step per sample; the pulse starts at phase zero and the pause stays at the zeros
    // set by assign.
    const double angleStep = static_cast<double>(frequency * TwoPi / SampleRate);
    for (std::int32_t i = 0; i < length.pulseSamples; ++i)
        cycle[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::nearbyint(std::sin(i * angleStep) * 32767.0));
}
