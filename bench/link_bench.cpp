// The controller link's cost per poll (P1), its sustained poll rate (P2) and its latency over a
// paced link (P3), each against a bare request/reply loop over a socketpair to the same
// simulated board, measured in the same run.

#include "../tests/axis/TempFolder.h"
#include "ControllerSimulator.h"
#include "DROController.h"
#include "NumberPicture.h"
#include "PositionEvaluation.h"
#include "SimBluetooth.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::uint8_t kPoll[] = {0x24, 0x01, 0x00, 0xEF};

// The reference: send the 4-byte poll, wait for the 48-byte reply, nothing else.
void BareExchange(int fd) {
    if (::send(fd, kPoll, sizeof kPoll, MSG_NOSIGNAL) != 4)
        throw std::runtime_error("send");
    std::uint8_t reply[64];
    std::size_t got = 0;
    while (got < 48) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 1000);
        const ssize_t n = ::recv(fd, reply + got, sizeof reply - got, 0);
        if (n <= 0)
            throw std::runtime_error("recv");
        got += static_cast<std::size_t>(n);
    }
    benchmark::DoNotOptimize(reply);
}

void BM_BarePoll(benchmark::State& state) {
    sim::ControllerSimulator board;
    board.SetBaud(static_cast<std::uint32_t>(state.range(0)));
    const int fd = board.TakeClientSocket();
    board.Start();
    for (auto _ : state)
        BareExchange(fd);
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}

// The panel's own work per poll: request, gathering, checks, decoding into the axes, three
// evaluations and three formatted read-outs (no painting).
void BM_PanelPoll(benchmark::State& state) {
    TempFolder folder;
    sim::SimBluetoothManager manager;
    manager.SetControllerSetup([baud = state.range(0)](sim::ControllerSimulator& board) {
        board.SetBaud(static_cast<std::uint32_t>(baud));
        board.WithBoard([](sim::Board& b, double now) {
            b.SetMotion(0, sim::MotionScript::Crank(), now);
            return 0;
        });
    });
    TDROController link(manager, folder.path());
    TDeviceInfo dc;
    if (link.Connect("MIRVO_DRO", true, dc) != DRO_SUCCESS)
        state.SkipWithError("no connection");
    for (auto _ : state) {
        if (link.ReadControllerInfo() != DRO_SUCCESS)
            state.SkipWithError("poll failed");
        for (int i = 0; i < 3; ++i) {
            TDROAxis& axis = *link.axis(i);
            const TPositionEvaluation r = EvaluateAxisPosition(axis);
            benchmark::DoNotOptimize(
                FormatNumberPicture(axis.mGetTransmission().LCDValueFormat, r.PhiCurrent, "."));
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// P2 as the window runs it: the controller's own poll timer at interval 0, counting the
// change events it raises in one second of the event loop.
void BM_PanelTimerPolls(benchmark::State& state) {
    TempFolder folder;
    sim::SimBluetoothManager manager;
    manager.SetControllerSetup([](sim::ControllerSimulator& board) { board.SetBaud(0); });
    TDROController link(manager, folder.path());
    TDeviceInfo dc;
    if (link.Connect("MIRVO_DRO", true, dc) != DRO_SUCCESS)
        state.SkipWithError("no connection");
    long polls = 0;
    link.SetOnDROChanged([&polls](TDROController&, int) { ++polls; });
    link.mDROTimer().setInterval(0);
    for (auto _ : state) {
        polls = 0;
        link.mDROTimer().start();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        link.mDROTimer().stop();
        state.counters["polls_per_second"] = static_cast<double>(polls);
    }
}
BENCHMARK(BM_PanelTimerPolls)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

// Zero latency: CPU per poll (P1) and polls per second (P2).
BENCHMARK(BM_BarePoll)->Arg(0)->Repetitions(5)->ReportAggregatesOnly()->MinTime(0.5);
BENCHMARK(BM_PanelPoll)->Arg(0)->Repetitions(5)->ReportAggregatesOnly()->MinTime(0.5);
// Paced like a UART: time of one poll (P3; the wire time is subtracted by bench/run).
void PacedArguments(benchmark::internal::Benchmark* b) {
    b->Arg(9600)->Arg(115200)->Iterations(40)->Repetitions(3)->ReportAggregatesOnly()->Unit(
        benchmark::kMillisecond);
}
BENCHMARK(BM_BarePoll)->Apply(PacedArguments);
BENCHMARK(BM_PanelPoll)->Apply(PacedArguments);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
