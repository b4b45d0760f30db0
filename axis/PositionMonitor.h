#pragma once
// Warn levels and tone frequencies of one axis's position monitor.

#include "AxisConstants.h"

#include <array>
#include <cstdint>

class TPositionMonitor {
public:
    TPositionMonitor() { SetDefaultValues(); }
    void SetDefaultValues();

    // Passed to the controller in the parameter record; never stored in the settings file.
    std::uint32_t ToneFrequencyLeft = 0;
    std::uint32_t ToneFrequencyRight = 0;
    // 0 = finest, 1 = fine, 2 = rough.
    std::array<TPositionWarnLevelRec, MAX_WARN_LEVELS> WarnLevel{};
};
