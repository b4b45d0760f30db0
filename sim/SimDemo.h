#pragma once
// What the demo shows: axis 0 cranked from one divider position to the next by a simulated
// operator (resting on each position long enough for a division run to count it), axis 1
// turning slowly, axis 2 standing still; an armed reference run completes by
// itself after three seconds.

namespace sim {

class ControllerSimulator;

void ConfigureDemo(ControllerSimulator& simulator);

} // namespace sim
