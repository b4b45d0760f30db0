// The window's costs against a bare Qt window that repaints three 72-pixel labels at 10 Hz:
//   window_bench cpu SECONDS      P4: CPU share of one core, alternating bare and panel
//   window_bench pass             P5: one display pass (DROChanged to the end of the repaint),
//                                 and the position monitor's tick after it
//   window_bench memory KIND MIN  P6: resident memory (KIND panel or bare), sampled each minute
//   window_bench first KIND       P7: exits once the first live value (panel) or the first
//                                 paint (bare) is on screen; the caller times the process
//   window_bench silence          P9: the event loop's latency (95th percentile of a 10 ms
//                                 timer's lateness) while the controller answers and while it
//                                 is silent, and the time from its answering again to the first
//                                 live value
//   window_bench latency TRIALS   P11: a position changed on the board at a random moment, until
//                                 the read-out showing it is painted; what the panel adds to the
//                                 wait for the next poll and the reply's wire time, against a
//                                 bare loop that polls the same board and paints a label
// Offscreen, with the demo's simulated controller at zero latency.

#include "../tests/axis/TempFolder.h"
#include "ControllerSimulator.h"
#include "DROMainForm.h"
#include "SimBluetooth.h"
#include "SimDemo.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

class BareWindow : public QWidget {
public:
    BareWindow() {
        auto* layout = new QVBoxLayout(this);
        QFont font(QStringLiteral("DSEG7 Classic"));
        font.setPixelSize(72);
        for (QLabel*& label : labels) {
            label = new QLabel(QStringLiteral("000.00"), this);
            label->setFont(font);
            label->setAlignment(Qt::AlignRight);
            layout->addWidget(label);
        }
        connect(&timer, &QTimer::timeout, this, [this] { Tick(); });
        timer.start(100);
        resize(1024, 600);
    }
    void Tick() {
        ++count;
        for (int i = 0; i < 3; ++i)
            labels[i]->setText(QString::number((count * (i + 7)) % 36000 / 100.0, 'f', 2));
    }
    std::function<void()> onFirstPaint;

protected:
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        if (onFirstPaint)
            std::exchange(onFirstPaint, nullptr)();
    }

private:
    QLabel* labels[3];
    QTimer timer;
    int count = 0;
};

// The panel as the program runs it with --demo (or with a board whose axes stand still).
struct Panel {
    explicit Panel(int timerInterval = -1, std::uint32_t baud = 0, bool demo = true,
                   bool monitor = true) {
        if (timerInterval >= 0)
            WriteWholeFile(ControllerSettingsPath(folder.path()),
                           "[Settings]\nTimerInterval=" + std::to_string(timerInterval) +
                               "\n[DROAxis_0Settings]\nCurrentDividerIndex=8\n");
        manager.SetControllerSetup([baud, demo](sim::ControllerSimulator& board) {
            board.SetBaud(baud);
            if (demo)
                sim::ConfigureDemo(board);
        });
        TmDROMainForm::TOptions options;
        options.documentsFolder = folder.path();
        options.simulated = true;
        options.showMessage = [](const QString& text) {
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        };
        form = std::make_unique<TmDROMainForm>(manager, options);
        form->resize(1024, 600);
        if (monitor) // the monitor's tick runs as while a buzzer is on
            form->findChild<QTimer*>(QStringLiteral("mTMRBuzzer"))->start();
    }
    TempFolder folder;
    sim::SimBluetoothManager manager;
    std::unique_ptr<TmDROMainForm> form;
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop, idle between events, for the given time.
void RunFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Paints what is due, as the event loop would right after the pass.
void PaintPending() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

int Cpu(int seconds) {
    std::vector<double> bare, panel;
    for (int round = 0; round < 3; ++round) {
        {
            BareWindow w;
            w.show();
            RunFor(500);
            const double cpu = CpuSeconds();
            RunFor(seconds * 1000);
            bare.push_back((CpuSeconds() - cpu) / seconds);
        }
        {
            Panel p;
            p.form->show();
            RunFor(500);
            const double cpu = CpuSeconds();
            RunFor(seconds * 1000);
            panel.push_back((CpuSeconds() - cpu) / seconds);
        }
    }
    std::printf("P4 cpu_share_bare %.4f\nP4 cpu_share_panel %.4f\n", Median(bare), Median(panel));
    return 0;
}

int Pass() {
    std::vector<double> bare, panel, tick;
    BareWindow w;
    w.show();
    Panel p;
    p.form->show();
    RunFor(500);
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 100; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            w.Tick();
            PaintPending();
            bare.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        for (int i = 0; i < 100; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            // new values on all three rows, as after a poll while every axis turns
            p.manager.LastController()->WithBoard([i, round](sim::Board& b, double now) {
                for (int axis = 0; axis < 3; ++axis)
                    b.SetPosition(axis, 7 * (100 * round + i) + 1000 * axis, now);
                return 0;
            });
            p.form->DROController().ReadControllerInfo();
            t0 = std::chrono::steady_clock::now();
            p.form->DROChanged(p.form->DROController(), DRO_SUCCESS);
            PaintPending();
            panel.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
            // the position monitor's tick on the new deviation of axis 0
            t0 = std::chrono::steady_clock::now();
            p.form->RunGuarded([&p] { p.form->mTMRBuzzerTimer(); });
            tick.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
    }
    std::printf("P5 pass_us_bare %.1f\nP5 pass_us_panel %.1f\nP5 tick_us_panel %.2f\n",
                Median(bare), Median(panel), Median(tick));
    return 0;
}

int Memory(const std::string& kind, int minutes) {
    std::unique_ptr<BareWindow> bare;
    std::unique_ptr<Panel> panel;
    if (kind == "bare") {
        bare = std::make_unique<BareWindow>();
        bare->show();
    } else {
        panel = std::make_unique<Panel>();
        panel->form->show();
    }
    for (int minute = 1; minute <= minutes; ++minute) {
        RunFor(60 * 1000);
        std::printf("P6 %s_rss_kib_minute_%d %ld\n", kind.c_str(), minute, StatusKiB("VmRSS:"));
        std::fflush(stdout);
    }
    std::printf("P6 %s_peak_kib %ld\n", kind.c_str(), StatusKiB("VmHWM:"));
    return 0;
}

int First(const std::string& kind, int timerInterval) {
    if (kind == "bare") {
        BareWindow w;
        w.onFirstPaint = [] { QTimer::singleShot(0, [] { QApplication::exit(0); }); };
        w.show();
        return QApplication::exec();
    }
    Panel p(timerInterval);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (p.form->Row(0).Value->text() != QStringLiteral("XXX.XX")) {
            p.form->repaint(); // on screen
            QApplication::exit(0);
        }
    });
    watch.start(1);
    p.form->show();
    return QApplication::exec();
}

// The lateness of a 10 ms timer over `milliseconds`, its 95th percentile in ms.
double TimerLatenessP95(int milliseconds) {
    std::vector<double> late;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    auto last = std::chrono::steady_clock::now();
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        late.push_back(
            std::max(0.0, std::chrono::duration<double, std::milli>(now - last).count() - 10.0));
        last = now;
    });
    timer.start(10);
    RunFor(milliseconds);
    std::sort(late.begin(), late.end());
    return late.empty() ? 0.0 : late[late.size() * 95 / 100];
}

bool Live(const Panel& p) {
    return p.form->DROController().Health().State() == TLinkHealth::TState::Live;
}

int Silence() {
    Panel p(-1, 115200); // the HC-05's usual rate: an answered poll takes its wire time
    p.form->show();
    RunFor(1000);
    const double answering = TimerLatenessP95(10000);
    const auto board = p.manager.LastController();
    board->InjectFault(sim::Fault::NoReply, 1000000);
    while (!p.form->DROController().Health().BackedOff())
        RunFor(50);
    const double silent = TimerLatenessP95(10000);
    std::printf("P9 lateness_p95_ms_answering %.3f\nP9 lateness_p95_ms_silent %.3f\n", answering,
                silent);

    // The controller answers again at some moment of the back-off's second.
    std::vector<double> recovery;
    for (int trial = 0; trial < 7; ++trial) {
        RunFor(137 * trial % 1000);
        board->ClearFaults();
        const auto t0 = std::chrono::steady_clock::now();
        while (!Live(p))
            RunFor(5);
        recovery.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        board->InjectFault(sim::Fault::NoReply, 1000000);
        while (!p.form->DROController().Health().BackedOff())
            RunFor(50);
    }
    std::printf("P9 recovery_s_median %.3f\nP9 recovery_s_max %.3f\n", Median(recovery),
                *std::max_element(recovery.begin(), recovery.end()));
    return 0;
}

// Notes the moment a widget is painted showing a text other than `before`.
class TPaintWatch : public QObject {
public:
    TPaintWatch(QWidget* widget, std::function<QString()> text, std::function<double()> clock)
        : FWidget(widget), FText(std::move(text)), FClock(std::move(clock)) {
        widget->installEventFilter(this);
    }
    void Expect(const QString& before) {
        FBefore = before;
        FPainted = -1;
    }
    double Painted() const { return FPainted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == FWidget && event->type() == QEvent::Paint && FPainted < 0 &&
            FText() != FBefore)
            FPainted = FClock(); // the new text is drawn in this very event
        return false;
    }

private:
    QWidget* FWidget;
    std::function<QString()> FText;
    std::function<double()> FClock;
    QString FBefore;
    double FPainted = -1;
};

// The reference for P11: a QTimer polls the board every 100 ms over a socketpair, waits for the
// whole reply and shows the first payload bytes in a label; nothing else.
class BarePoller : public QWidget {
public:
    explicit BarePoller(sim::ControllerSimulator& board)
        : FFd(board.TakeClientSocket()), FLabel(new QLabel(QStringLiteral("-"), this)) {
        QFont font(QStringLiteral("DSEG7 Classic"));
        font.setPixelSize(72);
        FLabel->setFont(font);
        (new QVBoxLayout(this))->addWidget(FLabel);
        connect(&FTimer, &QTimer::timeout, this, [this] { Poll(); });
        FTimer.start(100);
        resize(1024, 600);
    }
    ~BarePoller() override { ::close(FFd); }
    QLabel* Label() const { return FLabel; }

private:
    void Poll() {
        const std::uint8_t request[] = {0x24, 0x01, 0x00, 0xEF};
        if (::send(FFd, request, sizeof request, MSG_NOSIGNAL) != 4)
            return;
        std::uint8_t reply[64];
        std::size_t got = 0;
        while (got < 48) { // the 43-byte record in its frame
            pollfd p{FFd, POLLIN, 0};
            if (::poll(&p, 1, 500) <= 0)
                return;
            const ssize_t n = ::recv(FFd, reply + got, sizeof reply - got, 0);
            if (n <= 0)
                return;
            got += static_cast<std::size_t>(n);
        }
        FLabel->setText(
            QString::fromLatin1(QByteArray(reinterpret_cast<char*>(reply) + 4, 8).toHex()));
    }
    int FFd;
    QLabel* FLabel;
    QTimer FTimer;
};

// Changes axis 0's position at a random moment of the poll interval, `trials` times, and
// returns what the panel (or the bare loop) adds, in ms, to the unavoidable part: the wait
// until the next poll's request has reached the board, and the reply's wire time.
std::vector<double> AddedLatencies(sim::ControllerSimulator& board, QWidget* readout,
                                   const std::function<QString()>& text, int trials) {
    constexpr double kReplyWireS = 48 * 10 / 115200.0; // the reply frame, 10 bits a byte
    TPaintWatch watch(readout, text, [&board] { return board.Now(); });
    std::vector<double> added;
    std::uint32_t seed = 12345;
    for (int trial = 0; trial < trials; ++trial) {
        seed = seed * 1103515245u + 12345u;
        RunFor(static_cast<int>(seed >> 16) % 100 + 50);
        board.ClearRequests();
        watch.Expect(text());
        const double t0 = board.WithBoard([trial](sim::Board& b, double now) {
            b.SetPosition(0, 1000 + 37 * (trial + 1), now);
            return now;
        });
        for (int waited = 0; watch.Painted() < 0 && waited < 2000; ++waited)
            RunFor(1);
        double request = -1;
        for (const sim::ReceivedRequest& r : board.Requests())
            if (r.seconds > t0 && r.bytes.size() > 1 && r.bytes[1] == 0x01) {
                request = r.seconds;
                break;
            }
        if (request > 0 && watch.Painted() > 0)
            added.push_back((watch.Painted() - request - kReplyWireS) * 1000.0);
    }
    return added;
}

double Percentile95(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() * 95 / 100];
}

int Latency(int trials) {
    std::vector<double> bare, panel;
    for (int round = 0; round < 2; ++round) { // alternating, half the trials each time
        {
            sim::ControllerSimulator board;
            board.SetBaud(115200);
            BarePoller w(board);
            board.Start();
            w.show();
            RunFor(300);
            const auto more = AddedLatencies(
                board, w.Label(), [&w] { return w.Label()->text(); }, trials / 2);
            bare.insert(bare.end(), more.begin(), more.end());
        }
        {
            Panel p(100, 115200, false, false); // the read-out alone: no buzzer on
            p.form->show();
            RunFor(300);
            QPushButton* value = p.form->Row(0).Value;
            const auto more = AddedLatencies(
                *p.manager.LastController(), value, [value] { return value->text(); }, trials / 2);
            panel.insert(panel.end(), more.begin(), more.end());
        }
    }
    std::printf("P11 added_p95_ms_bare %.3f\nP11 added_p95_ms_panel %.3f\n"
                "P11 added_median_ms_bare %.3f\nP11 added_median_ms_panel %.3f\n",
                Percentile95(bare), Percentile95(panel), Median(bare), Median(panel));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "cpu")
        return Cpu(std::atoi(args[1].c_str()));
    if (args.size() >= 1 && args[0] == "pass")
        return Pass();
    if (args.size() >= 3 && args[0] == "memory")
        return Memory(args[1], std::atoi(args[2].c_str()));
    if (args.size() >= 1 && args[0] == "silence")
        return Silence();
    if (args.size() >= 2 && args[0] == "latency")
        return Latency(std::atoi(args[1].c_str()));
    if (args.size() >= 2 && args[0] == "first")
        return First(args[1], args.size() >= 3 ? std::atoi(args[2].c_str()) : -1);
    std::fprintf(stderr, "usage: window_bench cpu SECONDS | pass | memory panel|bare MINUTES | "
                         "first panel|bare [INTERVAL] | silence | latency TRIALS\n");
    return 2;
}
