/*
 * Sets the default tone frequencies and the three warn levels.
 */
#include "PositionMonitor.h"

void TPositionMonitor::SetDefaultValues() {
    ToneFrequencyLeft = 3500;
    ToneFrequencyRight = 4000;
    WarnLevel[0] = {7000, 500};
    WarnLevel[1] = {1500, 1500};
    WarnLevel[2] = {300, 3000};
}
