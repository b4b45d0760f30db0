#include "LongPress.h"

#include "Transport.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>

TLongPress::TLongPress(QAbstractButton* button, std::uint32_t holdMs,
                       std::function<void()> onLongPress, TTick tick)
    : QObject(button), FButton(button), FHoldMs(holdMs), FOnLongPress(std::move(onLongPress)),
      FTick(tick ? std::move(tick) : TTick(TickCountMs)), FTouchTicks(new QTimer(this)) {
    FTouchTicks->setInterval(100);
    connect(FTouchTicks, &QTimer::timeout, this, [this] { Down(); });
    button->installEventFilter(this);
}

void TLongPress::Down() {
    if (FState == Idle) {
        FStart = FTick();
        FState = Timing;
    } else if (FState == Timing && static_cast<std::uint32_t>(FTick() - FStart) >= FHoldMs) {
        FState = Fired;
        FOnLongPress();
    }
}

void TLongPress::Up() {
    FState = Idle;
}

bool TLongPress::eventFilter(QObject* watched, QEvent* event) {
    if (watched != FButton)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        Down();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        Down();
        FTouchTicks->start();
        return false;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return false; // the key is still held
        FTouchTicks->stop();
        const bool fired = FState == Fired;
        Up();
        if (fired) {
            FButton->setDown(false); // the release must not click as well
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
