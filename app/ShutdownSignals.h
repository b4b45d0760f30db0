#pragma once
// SIGTERM, SIGHUP and SIGINT (a kiosk's shut-down, a closed terminal, Ctrl+C) close the window
// the normal way, so both settings files are saved and the buzzer is switched off. The signal
// handler only writes a byte to a pipe; the event loop reads it and closes the window. A second
// signal while that shut-down runs ends the program at once.

#include <QObject>

class QSocketNotifier;
class QWidget;

class TShutdownSignals : public QObject {
public:
    explicit TShutdownSignals(QWidget& window);
    ~TShutdownSignals() override; // the default handlers come back

private:
    void SignalArrived();

    QWidget& FWindow;
    QSocketNotifier* FNotifier = nullptr;
};
