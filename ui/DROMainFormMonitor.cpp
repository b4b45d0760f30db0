// The position monitor: the tone for axis 0 on the monitor's tick, and the buzzer buttons.

#include "DROMainForm.h"

#include "DoubleTone.h"

#include "MonitorPause.h"
#include "Pictures.h"

#include <QTimer>

#include <cmath>
#include <utility>

void TmDROMainForm::mTMRBuzzerTimer() {
    if (FDoubleTone && FDoubleTone->Playing())
        return; // the run's warning has the player; the monitor's tone comes back after it
    const double deviation = CurrentDeviation[0];
    const double distance = std::fabs(deviation);
    FTonePlayer->SetWaitDuration(MonitorPause(distance));
    const double finest =
        FDROController->axis(0)->Params().PositionMonitor->WarnLevel[0].Deviation / 1000.0;
    if (distance < finest) {
        FTonePlayer->StopTone();
    } else if (!FTonePlayer->Running()) {
        try {
            FTonePlayer->StartTone();
        } catch (const ETonePlayerError&) {
            // Reported once: the axis leaving its finest window again and again must not
            // bring the same box each time. A buzzer click reports anew.
            if (!std::exchange(FToneFailureReported, true))
                throw;
        }
    }
    FTonePlayer->SetFrequency(deviation < 0 ? cMonitorPitchBelow : cMonitorPitchAbove);
}

void TmDROMainForm::btnAxisBuzzer0Click(QObject* Sender) {
    int row = -1;
    for (int i = 0; i < 3; ++i)
        if (mAxisItem[i].Buzzer == Sender)
            row = i;
    if (row < 0)
        return;
    // The button's own latched state says on or off; the pictures are set apart from it.
    QPushButton* clicked = mAxisItem[row].Buzzer;
    if (!clicked->isChecked()) {
        ShowPicture(clicked, TImageList::Menu, img::BuzzerOff);
        if (row == 0) {
            FTonePlayer->StopTone();
            mTMRBuzzer->stop();
            FMonitorPausedByLoss = false; // switched off: a reconnection must not start it
        }
        return;
    }
    if (row == 0) {
        // Without the tick nothing should be playing: a player that still counts as running
        // is left from a failed start, and the operator's click tries anew.
        if (!mTMRBuzzer->isActive())
            FTonePlayer->StopTone();
        try {
            FTonePlayer->StartTone();
        } catch (const ETonePlayerError&) {
            clicked->setChecked(false);  // not on: no tone plays and no tick runs
            FToneFailureReported = true; // this click reports it; the tick stays quiet
            throw;
        }
        FToneFailureReported = false;
    }
    for (const TAxisItem& item : mAxisItem)
        ShowPicture(item.Buzzer, TImageList::Menu,
                    item.Buzzer == clicked ? img::BuzzerOn : img::BuzzerOff);
    mSelBuzzerAxisIdx = static_cast<std::uint8_t>(row);
    if (row == 0)
        mTMRBuzzer->start();
}
