/*
 * Gives a simulated axis's displacement in encoder increments as a pure function of elapsed
 * seconds. A still script stays at 0, a constant-speed script grows linearly, and a crank script
 * repeats one cycle of crank, creep, settle and pause. Displacement adds one step for each
 * completed cycle to the position reached inside the current cycle. Velocity takes the difference
 * of two Displacement samples taken 50 ms apart.
 */
#include "SimMotion.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
// Eases from 0 to 1 with zero speed at both ends, as a hand on a crank does.
double Ease(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // Smoothstep 3x² − 2x³ gives 0 at 0, 0.5 at 0.5 and 1 at 1, with zero slope at both ends, so
    // the phases join without a jump in speed.
    return x * x * (3.0 - 2.0 * x);
}
} // namespace

MotionScript MotionScript::ConstantSpeed(double incrementsPerSecond) {
    MotionScript m;
    m.kind_ = Kind::Constant;
    m.speed_ = incrementsPerSecond;
    return m;
}

MotionScript MotionScript::Crank(const CrankParams& params) {
    MotionScript m;
    m.kind_ = Kind::Crank;
    m.crank_ = params;
    return m;
}

double MotionScript::CrankCycle(double t) const {
    const CrankParams& c = crank_;
    const double step = static_cast<double>(c.step);
    const double over = step + static_cast<double>(c.overshoot);
    const double under = step - static_cast<double>(c.undershoot);
    // With the defaults, at t = 0.6 s Ease(0.5) is 0.5, so the axis is at 340 × 0.5 = 170
    // increments.
    if (t < c.crankSeconds)
        return over * Ease(t / c.crankSeconds);
    t -= c.crankSeconds;
    if (t < c.creepSeconds)
        return over + (under - over) * Ease(t / c.creepSeconds);
    t -= c.creepSeconds;
    if (t < c.settleSeconds)
        return under + (step - under) * Ease(t / c.settleSeconds);
    // The pause, and a remainder equal to the full cycle, rest on step, so the next cycle starts
    // where this one ended.
    return step;
}

double MotionScript::Displacement(double seconds) const {
    if (seconds <= 0.0)
        return 0.0;
    switch (kind_) {
    case Kind::Still:
        return 0.0;
    case Kind::Constant:
        return speed_ * seconds;
    case Kind::Crank: {
        const CrankParams& c = crank_;
        // The defaults give a 5.0 s cycle. At 7.0 s: one cycle is done (300), and 2.0 s in is 0.8
        // of the creep, where Ease gives 0.896, so 340 − 52 × 0.896 = 293.408 and the total is
        // 593.408.
        const double cycle = c.crankSeconds + c.creepSeconds + c.settleSeconds + c.pauseSeconds;
        const double cycles = std::floor(seconds / cycle);
        return cycles * static_cast<double>(c.step) + CrankCycle(seconds - cycles * cycle);
    }
    }
    return 0.0;
}

std::int16_t MotionScript::Velocity(double seconds) const {
    // Before 0.05 s the earlier sample is at non-positive time and counts as 0. The difference is
    // rounded first and then clamped into int16.
    const double moved = std::round(Displacement(seconds) - Displacement(seconds - 0.05));
    return static_cast<std::int16_t>(std::clamp(moved, -32768.0, 32767.0));
}

} // namespace sim
