/*
 * Maps a deviation to a pause by scanning a descending threshold ladder, where the first strict
 * match wins.
 */
#include "MonitorPause.h"

namespace {
struct TStep {
    double above;
    std::int32_t pause;
};
constexpr TStep kLadder[] = {{90, 1000}, {80, 800}, {70, 700},  {60, 680}, {50, 660}, {40, 640},
                             {30, 620},  {20, 600}, {10, 580},  {8, 550},  {4, 500},  {3, 200},
                             {2, 150},   {1, 100},  {0.75, 90}, {0.5, 80}};
constexpr std::int32_t kClosest = 70;
} // namespace

// For example, 3.5 passes no step until {3, 200} and returns 200, while exactly 0.5 matches none
// and returns 70.
std::int32_t MonitorPause(double absoluteDeviation) {
    for (const TStep& step : kLadder)
        if (absoluteDeviation > step.above)
            return step.pause;
    return kClosest;
}
