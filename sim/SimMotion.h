#pragma once
// How a simulated axis moves: its displacement in encoder increments as a pure function of the
// seconds since the script started, so tests can sample it at any time.

#include <cstdint>

namespace sim {

// The demo operator: cranks from one divider position to the next, overshoots, creeps back
// past it, settles onto it and pauses. With 7200 increments per revolution and a divider of 24
// a step is 300 increments (15 degrees); the overshoot of 40 (2 degrees) and the undershoot of
// 12 (0.6 degrees) pass through every colour class on both sides of the position.
struct CrankParams {
    std::int64_t step = 300;
    std::int64_t overshoot = 40;
    std::int64_t undershoot = 12;
    double crankSeconds = 1.2;
    double creepSeconds = 1.0;
    double settleSeconds = 0.8;
    double pauseSeconds = 2.0;
};

class MotionScript {
public:
    static MotionScript Still() { return MotionScript(); }
    static MotionScript ConstantSpeed(double incrementsPerSecond);
    static MotionScript Crank(const CrankParams& params = {});

    double Displacement(double seconds) const;
    // Increments moved in the 50 ms before `seconds`, the board's speed figure, saturated to
    // 16 bits.
    std::int16_t Velocity(double seconds) const;

private:
    enum class Kind { Still, Constant, Crank };
    double CrankCycle(double seconds) const;

    Kind kind_ = Kind::Still;
    double speed_ = 0.0;
    CrankParams crank_;
};

} // namespace sim
