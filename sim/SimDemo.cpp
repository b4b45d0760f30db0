#include "SimDemo.h"

#include "ControllerSimulator.h"

namespace sim {

void ConfigureDemo(ControllerSimulator& simulator) {
    simulator.WithBoard([](Board& board, double now) {
        // rests 3 s on each position: longer than a division run's default dwell of 2 s
        CrankParams crank;
        crank.pauseSeconds = 3.0;
        board.SetMotion(0, MotionScript::Crank(crank), now);
        board.SetMotion(1, MotionScript::ConstantSpeed(60.0), now);
        board.SetPosition(2, 1234, now);
        board.SetAutoReferenceDelay(3.0);
        return 0;
    });
}

} // namespace sim
