#include "DoubleTone.h"

#include "TonePlayerBase.h"

#include <QTimer>

TDoubleTone::TDoubleTone(TTonePlayer& player, QObject* parent)
    : QObject(parent), FPlayer(player), FEnd(new QTimer(this)) {
    FEnd->setSingleShot(true);
    // two cycles of pulse and gap, ended just before a third pulse could begin
    FEnd->setInterval(2 * (cWarningPulseMs + cWarningGapMs) - cWarningGapMs / 2);
    connect(FEnd, &QTimer::timeout, this, [this] { Finish(); });
}

bool TDoubleTone::Playing() const {
    return FEnd->isActive();
}

bool TDoubleTone::Play() {
    if (!Playing())
        FPulseBefore = FPlayer.GetPulseDuration();
    FPlayer.StopTone(); // the monitor's tone, or a warning already sounding
    FPlayer.SetFrequency(cWarningPitch);
    FPlayer.SetPulseDuration(cWarningPulseMs);
    FPlayer.SetWaitDuration(cWarningGapMs);
    try {
        FPlayer.StartTone();
    } catch (const std::exception&) {
        FPlayer.StopTone();
        FPlayer.SetPulseDuration(FPulseBefore);
        return false;
    }
    FEnd->start();
    return true;
}

void TDoubleTone::Finish() {
    FPlayer.StopTone();
    FPlayer.SetPulseDuration(FPulseBefore);
}
