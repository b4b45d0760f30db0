/*
 * Turns a button's press events into a timed hold: the filter on the button starts, ticks and ends
 * holds, a 100 ms QTimer ticks while timing, and a filter on the button's window ends the hold
 * when a modal window blocks that window. The state goes from Idle to Timing on Press, from Timing
 * to Fired at most once in Tick, and back to Idle on End; a release after Fired is swallowed.
 */
#include "LongPress.h"

#include "Transport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

TLongPress::TLongPress(QAbstractButton* button, std::uint32_t holdMs,
                       std::function<void()> onLongPress, TTick tick)
    : QObject(button), FButton(button), FHoldMs(holdMs), FOnLongPress(std::move(onLongPress)),
      FTick(tick ? std::move(tick) : TTick(TickCountMs)), FTicks(new QTimer(this)) {
    setObjectName(QStringLiteral("longPress"));
    FTicks->setInterval(100);
    connect(FTicks, &QTimer::timeout, this, [this] { Tick(); });
    button->installEventFilter(this);
}

void TLongPress::Press() {
    // Ends any earlier hold first, so a second press restarts the clock instead of continuing an
    // old hold.
    End();
    FStart = FTick();
    FState = Timing;
    FTicks->start();
    FWindow = FButton->window();
    // No window filter when the button is its own window, since its own events already reach this
    // filter.
    if (FWindow && FWindow != FButton)
        FWindow->installEventFilter(this);
}

void TLongPress::Tick() {
    if (FState != Timing)
        return;
    if (!StillHeld()) {
        End();
        return;
    }
    // The unsigned difference survives the counter wrapping: a start of 4294967000 and a now of
    // 200 give 496 ms.
    if (static_cast<std::uint32_t>(FTick() - FStart) < FHoldMs)
        return;
    FState = Fired;
    FTicks->stop();
    FOnLongPress();
}

void TLongPress::End() {
    FState = Idle;
    FTicks->stop();
    if (FWindow && FWindow != FButton)
        FWindow->removeEventFilter(this);
    FWindow = nullptr;
}

bool TLongPress::StillHeld() const {
    // Visible within its window: the page holding it is the one shown (the window itself may
    // not be on a screen, as in tests).
    if (!FButton->isVisibleTo(FButton->window()) || !FButton->isEnabled())
        return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal->isAncestorOf(FButton) || modal == FButton->window();
}

bool TLongPress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FButton)
        return ButtonEvent(event);
    if (watched == FWindow && event->type() == QEvent::WindowBlocked)
        End(); // a modal window opened above the button: its release goes there
    return false;
}

bool TLongPress::ButtonEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
            Tick();
        else
            Press();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        Press();
        return false;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return false; // the key is still held
        const bool fired = FState == Fired;
        End();
        if (fired) {
            FButton->setDown(false); // the release must not click as well
            return true;
        }
        return false;
    }
    case QEvent::TouchCancel:
    case QEvent::FocusOut:
    case QEvent::Hide:
        End();
        return false;
    case QEvent::EnabledChange:
        if (!FButton->isEnabled())
            End();
        return false;
    default:
        return false;
    }
}
