#pragma once
// The warning of a division run that the axis rests on a position done before: two short high
// pulses, unlike the monitor's steady pulsing. The monitor's tone is stopped first; while the
// warning sounds the monitor's tick leaves the player alone, and afterwards it starts its own
// tone again with its own pitch and pause.

#include <QObject>

class QTimer;
class TTonePlayer;

inline constexpr int cWarningPitch = 1760; // Hz, above both of the monitor's pitches
inline constexpr int cWarningPulseMs = 90;
inline constexpr int cWarningGapMs = 90;

class TDoubleTone : public QObject {
public:
    TDoubleTone(TTonePlayer& player, QObject* parent);

    // Plays the two pulses; false when the output cannot be opened (the caller reports it).
    bool Play();
    bool Playing() const;

private:
    void Finish();

    TTonePlayer& FPlayer;
    QTimer* FEnd;
    int FPulseBefore = 0;
};
