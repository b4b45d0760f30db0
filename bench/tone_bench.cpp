// The tone player's costs: how long StopTone takes (it must not wait out a cycle) and the CPU
// of one refill. StopTone plays into a private PulseAudio server's null sink.

#include "../tests/tone/PulseServer.h"
#include "ToneCycle.h"
#include "TonePlayerAlsa.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <sys/resource.h>
#include <thread>

namespace {

// One refill: the pulse computed anew, the pause zeroed (30 ms pulse; 70 ms or 1000 ms pause).
void BM_Refill(benchmark::State& state) {
    std::vector<std::int16_t> cycle;
    for (auto _ : state) {
        FillCycle(cycle, 800, 30, static_cast<std::int32_t>(state.range(0)));
        benchmark::DoNotOptimize(cycle.data());
    }
    state.SetLabel("pause " + std::to_string(state.range(0)) + " ms");
}
BENCHMARK(BM_Refill)->Arg(70)->Arg(1000);

std::unique_ptr<PulseServer> gServer;

// StopTone while a cycle of 100 ms or 1030 ms (30 ms pulse) is playing, at a random point in it.
void BM_StopTone(benchmark::State& state) {
    if (!gServer)
        gServer = std::make_unique<PulseServer>();
    const auto pause = static_cast<std::int32_t>(state.range(0)) - 30;
    int round = 0;
    for (auto _ : state) {
        TTonePlayerAlsa player;
        player.SetFrequency(800);
        player.SetPulseDuration(30);
        player.SetWaitDuration(pause);
        player.StartTone();
        std::this_thread::sleep_for(std::chrono::milliseconds(120 + 37 * (round++ % 7)));
        const auto begin = std::chrono::steady_clock::now();
        player.StopTone();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.SetLabel("cycle " + std::to_string(state.range(0)) + " ms");
}
BENCHMARK(BM_StopTone)
    ->Arg(100)
    ->Arg(1030)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU share of one core while a tone plays (30 ms pulse, 70 ms pause); the calling thread sleeps,
// so the figure is the worker's (and ALSA's client side).
void BM_WorkerCpuShare(benchmark::State& state) {
    if (!gServer)
        gServer = std::make_unique<PulseServer>();
    for (auto _ : state) {
        TTonePlayerAlsa player;
        player.SetPulseDuration(30);
        player.SetWaitDuration(70);
        player.StartTone();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double cpu = ProcessCpuSeconds();
        const auto begin = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["cpu_share"] = (ProcessCpuSeconds() - cpu) / wall;
        player.StopTone();
    }
}
BENCHMARK(BM_WorkerCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gServer.reset();
    return 0;
}
