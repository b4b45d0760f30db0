#pragma once
// SIGTERM, SIGHUP and SIGINT (a kiosk's shut-down, a closed terminal, Ctrl+C) close the window
// the normal way, so both settings files are saved and the buzzer is switched off. The signal
// handler only writes a byte to a pipe; the event loop reads it and closes the window. A second
// signal while that shut-down runs ends the program at once.
//
// The handlers are installed before the window is built: building it may open a message box
// (a damaged settings file, an adapter switched off), whose event loop then takes the signal.
// Until the window is attached, a signal dismisses such boxes, and Attach tells the caller to
// close the window as soon as it stands.

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QTimer;
class QWidget;

class TShutdownSignals : public QObject {
public:
    TShutdownSignals();
    ~TShutdownSignals() override; // the default handlers come back

    // From now on a signal closes `window`. True when one arrived while it was being built:
    // the caller closes it then, instead of running the event loop.
    bool Attach(QWidget& window);

private:
    void SignalArrived();
    void DismissBoxes();

    QPointer<QWidget> FWindow;
    bool FPending = false;
    QSocketNotifier* FNotifier = nullptr;
    QTimer* FDismiss = nullptr;
};
