// The monitor's tick drives the real tone player into a private PulseAudio null sink: the
// recording holds whole cycles, to the sample, with the pause of the ladder and the pitch of
// the side the axis stands on.

#include "../tone/PulseServer.h"
#include "ToneCycle.h"
#include "WindowFixture.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {

using Samples = std::vector<std::int16_t>;

class MonitorSound : public WindowTest {
protected:
    PulseServer server; // before the window: its player must reach this server
};

// Where the pulse starts, every time it does.
std::vector<std::size_t> PulseStarts(const Samples& recording, const Samples& pulse) {
    std::vector<std::size_t> starts;
    auto from = recording.begin();
    for (;;) {
        from = std::search(from, recording.end(), pulse.begin(), pulse.end());
        if (from == recording.end())
            return starts;
        starts.push_back(static_cast<std::size_t>(from - recording.begin()));
        from += static_cast<std::ptrdiff_t>(pulse.size());
    }
}

TEST_F(MonitorSound, TheTickPlaysTheSideAndDistanceOfAxisZero) {
    Create();
    Poll([](sim::Board& b, double now) {
        b.SetPosition(0, 200, now); // 10 degrees: 5 short of the position at 15
        b.Axis(0).slot = 8;
    });
    MonitorRecording recording;
    Row(0).Buzzer->click(); // the tone at once, then the tick every 100 ms
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    Row(0).Buzzer->click();
    const Samples samples = recording.Stop();
    EXPECT_TRUE(messages.empty());

    Samples cycle;
    FillCycle(cycle, 800, 30, 500); // pitch below the position, pause for 5 degrees
    const Samples pulse(cycle.begin(), cycle.begin() + 1323);
    const std::vector<std::size_t> starts = PulseStarts(samples, pulse);
    // The first cycles may still have the player's pause from before the first tick; after
    // that, whole cycles back to back: pulse, then exactly 500 ms of silence.
    int wholeCycles = 0;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        if (starts[i + 1] - starts[i] == cycle.size() &&
            std::equal(cycle.begin(), cycle.end(),
                       samples.begin() + static_cast<std::ptrdiff_t>(starts[i])))
            ++wholeCycles;
    EXPECT_GE(wholeCycles, 2) << starts.size() << " pulses of 800 Hz in " << samples.size();
    Samples high;
    FillCycle(high, 1000, 30, 500);
    EXPECT_TRUE(PulseStarts(samples, Samples(high.begin(), high.begin() + 200)).empty())
        << "never the pitch of the other side";
}

} // namespace
