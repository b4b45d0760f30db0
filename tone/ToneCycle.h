#pragma once
// One cycle of the pulsed tone: a sine pulse starting at phase zero, then silence.

#include <cstdint>
#include <vector>

inline constexpr int SampleRate = 44100;
inline constexpr long double TwoPi = 6.283185307179586476925286766559L;

struct TCycleLength {
    std::int32_t pulseSamples; // at least 1
    std::int32_t pauseSamples; // at least 0
};

// durations × 44100 div 1000 in 32-bit arithmetic (truncating); the pulse is at least one
// sample, a negative pause none.
TCycleLength CycleLength(std::int32_t pulseMs, std::int32_t waitMs);

// Sample i of the pulse is Round(sin(i × frequency × 2π / 44100) × 32767), halves to even;
// the pause is zeros. `cycle` is resized to the cycle's length and reused.
void FillCycle(std::vector<std::int16_t>& cycle, std::int32_t frequency, std::int32_t pulseMs,
               std::int32_t waitMs);
