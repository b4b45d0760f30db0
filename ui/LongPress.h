#pragma once
// A long press on a button (set zero on the reference page, the exit button): a key held on
// the focused button, or a finger or mouse button held on it, fires once after `holdMs`.
//
// The timing follows the key events as the design describes them: the first key-down starts
// the wait, each further key-down (the key's auto-repeat, or a 100 ms tick while a touch is
// held) fires once the unsigned 32-bit difference of the millisecond ticks reaches holdMs,
// and a release ends the hold. X11 sends a release before every auto-repeated press; such
// releases are ignored. After a hold that fired, the button's own click on release is
// swallowed, so one gesture never also runs the click handler.

#include <QObject>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QTimer;

class TLongPress : public QObject {
public:
    using TTick = std::function<std::uint32_t()>;
    enum TState : std::uint8_t { Idle = 0, Timing = 1, Fired = 2 };

    // Watches `button`; `onLongPress` runs when a hold reaches holdMs. `tick` defaults to the
    // system's millisecond counter.
    TLongPress(QAbstractButton* button, std::uint32_t holdMs, std::function<void()> onLongPress,
               TTick tick = {});

    // The hold's steps, also for tests: Down for each key-down (first or repeated), Up for a
    // release that is not an auto-repeat.
    void Down();
    void Up();
    TState State() const { return FState; }
    void SetTick(TTick tick) { FTick = std::move(tick); }
    std::uint32_t StartTick() const { return FStart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* FButton;
    std::uint32_t FHoldMs;
    std::function<void()> FOnLongPress;
    TTick FTick;
    TState FState = Idle;
    std::uint32_t FStart = 0;
    QTimer* FTouchTicks;
};
