#include "SimMotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace sim {
namespace {

TEST(SimMotion, StillAndConstantSpeed) {
    const MotionScript still = MotionScript::Still();
    EXPECT_EQ(still.Displacement(12.3), 0.0);
    EXPECT_EQ(still.Velocity(12.3), 0);

    const MotionScript turning = MotionScript::ConstantSpeed(400.0);
    EXPECT_DOUBLE_EQ(turning.Displacement(2.5), 1000.0);
    EXPECT_EQ(turning.Velocity(2.5), 20) << "speed figure: increments per 50 ms";
    EXPECT_EQ(MotionScript::ConstantSpeed(-1e9).Velocity(5.0), -32768) << "saturates";
}

// The demo operator, sampled at the panel's 10 polls a second with 7200 increments per
// revolution and a divider of 24, passes through every colour class (deviation below 0.5°,
// up to 1.5°, beyond) on both sides of a divider position, moves a step per cycle, and its
// speed figure follows the motion.
TEST(SimMotion, DemoCrankShowsEveryClassOnBothSides) {
    const CrankParams params;
    const MotionScript crank = MotionScript::Crank(params);
    const double cycle =
        params.crankSeconds + params.creepSeconds + params.settleSeconds + params.pauseSeconds;
    std::set<int> seen; // class x side
    for (double t = 0.0; t < cycle; t += 0.1) {
        const double position = crank.Displacement(t);
        const double angle = std::fmod(position / 20.0, 360.0);
        const double deviation = angle - std::round(angle / 15.0) * 15.0;
        const double delta = std::fabs(deviation);
        const int positionClass = delta < 0.5 ? 0 : delta <= 1.5 ? 1 : 2;
        if (delta > 1e-9)
            seen.insert(positionClass * 2 + (deviation > 0 ? 1 : 0));
        const double expectedSpeed = position - crank.Displacement(t - 0.05);
        EXPECT_NEAR(crank.Velocity(t), expectedSpeed, 0.5);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_DOUBLE_EQ(crank.Displacement(cycle), 300.0);
    EXPECT_DOUBLE_EQ(crank.Displacement(3 * cycle - 0.01), 900.0) << "pausing on a position";
    EXPECT_DOUBLE_EQ(crank.Displacement(params.crankSeconds), 340.0) << "overshoot";
}

} // namespace
} // namespace sim
