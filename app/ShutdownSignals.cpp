/*
 * Turns SIGTERM, SIGHUP and SIGINT into a byte on a non-blocking pipe whose read end a
 * QSocketNotifier watches, so the shut-down runs in the event loop, not in the handler. Before
 * Attach names the window, a signal sets FPending and starts a 100 ms timer that keeps dismissing
 * any modal box.
 */
#include "ShutdownSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int gPipe[2] = {-1, -1};
volatile std::sig_atomic_t gClosing = 0;

extern "C" void OnShutdownSignal(int signal) {
    // gClosing is set by the first signal, so any later one ends the program at once with status
    // 128 plus the signal number.
    if (gClosing)
        ::_exit(128 + signal); // the operator or the system insists
    gClosing = 1;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
}

} // namespace

TShutdownSignals::TShutdownSignals() : FDismiss(new QTimer(this)) {
    FDismiss->setInterval(100);
    connect(FDismiss, &QTimer::timeout, this, [this] { DismissBoxes(); });
    // Non-blocking, so the handler's write never stalls and the read loop in SignalArrived stops
    // once the pipe is empty.
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the program then simply ends on these signals, as without this class
    FNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

TShutdownSignals::~TShutdownSignals() {
    if (!FNotifier)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    ::close(gPipe[0]);
    ::close(gPipe[1]);
    gPipe[0] = gPipe[1] = -1;
}

bool TShutdownSignals::Attach(QWidget& window) {
    FWindow = &window;
    FDismiss->stop();
    return FPending;
}

void TShutdownSignals::SignalArrived() {
    char bytes[16];
    // Drains every queued byte, so the notifier does not fire again for bytes already handled.
    while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (FWindow) {
        FWindow->close();
        return;
    }
    // The window is still being built: its boxes give way, now and as long as it is.
    FPending = true;
    DismissBoxes();
    FDismiss->start();
}

void TShutdownSignals::DismissBoxes() {
    QWidget* box = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QDialog*>(box))
        dialog->reject();
    else if (box)
        box->close();
}
