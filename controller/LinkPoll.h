#pragma once
// The poll of the controller and the link's health. On every tick of its timer it asks for
// the live records of the three axes (DRO_GET_CONTROLLER_INFO), copies them into the axes and
// tells the owner the result. Every result goes into TLinkHealth; after three time-outs in a
// row the poll backs off: one request a second, its reply looked for at each tick among the
// bytes already arrived, without waiting, so a silent controller costs the window nothing. An
// accepted reply, or an answer to any other command, ends the back-off.

#include "Bluetooth.h"
#include "DROAxis.h"
#include "Exchange.h"
#include "LinkHealth.h"
#include "WireRecords.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

class QTimer;

class TLinkPoll : public QObject {
public:
    using TAxes = std::array<TDROAxis*, 3>;

    TLinkPoll(TExchange& exchange, TExchange::TSocketSource socket, TAxes axes,
              TExchange::TLine debug, QObject* owner = nullptr);

    // The poll's result after each tick that had one (DRO_SUCCESS, or why not).
    void SetOnPolled(std::function<void(int result)> handler) { FOnPolled = std::move(handler); }
    // A tick found no open link: the owner decides whether it was lost.
    void SetOnNoLink(std::function<void()> handler) { FOnNoLink = std::move(handler); }
    // After every change of the health.
    void SetOnHealthChanged(std::function<void()> handler) { FOnHealth = std::move(handler); }

    QTimer& Timer() const { return *FTimer; }
    TLinkHealth& Health() { return FHealth; }
    const TLinkHealth& Health() const { return FHealth; }
    std::uint8_t ControllerFlags() const { return FControllerFlags; }

    // Starts the timer; the first poll follows at once from the event loop.
    void Start();
    // One tick: a poll, a probe while backed off, or nothing while an exchange is open.
    void Tick();
    // One poll with its full time-out.
    int Read();
    // A new link: no probe is outstanding.
    void Restart();
    // Another command was answered: a backed-off poll resumes.
    void ControllerAnswered();

private:
    void GuardedTick();
    // The poll while backed off; no value when there is nothing to report yet.
    std::optional<int> Probe();
    // A controller-info reply (from its identifier on) whose exchange has completed.
    int Take(std::span<const std::uint8_t> reply);
    void HealthChanged();

    TExchange& FExchange;
    TExchange::TSocketSource FSocket;
    TAxes FAxes;
    TExchange::TLine FDebug;
    QTimer* FTimer; // owned through QObject parenthood
    TLinkHealth FHealth;
    std::uint8_t FControllerFlags = 0;
    bool FProbeSent = false;
    std::uint32_t FProbeSentAt = 0;
    TBytes FProbeBytes; // what arrived of the probe's reply so far
    std::function<void(int)> FOnPolled;
    std::function<void()> FOnNoLink;
    std::function<void()> FOnHealth;
};

// Copies one axis record of the poll reply into the axis (nothing when the axis is missing).
void SetDROInfoRec(const TDROInfoRec& ControllerInfo, TDROAxis* axis);
