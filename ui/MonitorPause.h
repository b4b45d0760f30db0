#pragma once
// The position monitor's pause ladder: the pause between two pulses for an absolute deviation
// of axis 0 from its nearest divider position, in degrees. The closer, the shorter; each
// comparison is strict ("above").

#include <cstdint>

std::int32_t MonitorPause(double absoluteDeviation);

// The monitor's pitches: below the divider position, and on it or above.
inline constexpr std::int32_t cMonitorPitchBelow = 800;
inline constexpr std::int32_t cMonitorPitchAbove = 1000;
