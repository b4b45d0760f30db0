#pragma once
// A long press on a button (set zero on the reference page, the exit button): a key, a finger
// or a mouse button held on it fires once after `holdMs`.
//
// A hold begins with each press: a key press that is not an auto-repeat, a mouse or a touch
// press. While the button is held, the key's auto-repeats and a 100 ms tick check the time:
// once the unsigned 32-bit difference of the millisecond ticks reaches holdMs the action runs,
// at most once per hold. The hold ends at the release (auto-repeat releases, which X11 sends
// before every repeated press, excepted), and also when the button loses the focus, is hidden
// or disabled, or a modal window opens: in those cases the release never reaches the button,
// and a hold nobody ends would fire by itself or on the next tap. After a hold that fired, the
// button's own click on release is swallowed, so one gesture never also runs the click handler.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAbstractButton;
class QTimer;
class QWidget;

class TLongPress : public QObject {
public:
    using TTick = std::function<std::uint32_t()>;
    enum TState : std::uint8_t { Idle = 0, Timing = 1, Fired = 2 };

    // Watches `button`; `onLongPress` runs when a hold reaches holdMs. `tick` defaults to the
    // system's millisecond counter.
    TLongPress(QAbstractButton* button, std::uint32_t holdMs, std::function<void()> onLongPress,
               TTick tick = {});

    // The hold's steps, driven by the button's events; public for tests that set the clock.
    // Press: a new hold begins. Tick: a repeat or the 100 ms tick while held; fires once the
    // hold is long enough and nothing has taken the button away. End: the hold is over.
    void Press();
    void Tick();
    void End();
    TState State() const { return FState; }
    void SetTick(TTick tick) { FTick = std::move(tick); }
    std::uint32_t StartTick() const { return FStart; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The button can still be held: shown, enabled, and no modal window above it.
    bool StillHeld() const;
    bool ButtonEvent(QEvent* event);

    QAbstractButton* FButton;
    std::uint32_t FHoldMs;
    std::function<void()> FOnLongPress;
    TTick FTick;
    TState FState = Idle;
    std::uint32_t FStart = 0;
    QTimer* FTicks;
    // The window the button was in when the hold began: it is told when a modal window blocks
    // it.
    QPointer<QWidget> FWindow;
};
