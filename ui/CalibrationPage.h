#pragma once
// The one-turn calibration page, opened from the transmission page: for an axis whose gear
// ratio or encoder is unknown, the operator marks a start, turns the spindle exactly one
// revolution back to the mark and marks the end. The page shows the increments per revolution
// with the transmissions that give it, and applies the chosen one to all three axes (as the
// transmission page does, through the same checks) only after the operator confirmed it.

#include "OneTurnCalibration.h"
#include "Page.h"

#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class TPageHost;

class TCalibrationPage : public TPage {
public:
    TCalibrationPage(TPageHost& host, QWidget* parent = nullptr);

    // Opened: the selected axis, no marks.
    void Open();
    // After each poll and on the link's changes: the live increments and the buttons.
    void Refresh();

private:
    void ChooseAxis(int axis);
    void MarkStart();
    void MarkEnd();
    void Apply(const TTransmissionProposal& proposal);
    std::int64_t Increments() const;

    TPageHost& FHost;
    int FAxis = 0;
    std::array<QPushButton*, 3> FAxisButtons{};
    QLabel* FIncrements;
    QLabel* FStep;
    QLabel* FResult;
    QPushButton* FKeepEncoder;
    QPushButton* FKeepGear;
    QPushButton* FStart;
    QPushButton* FEnd;
    std::optional<std::int64_t> FStartIncrements;
    std::optional<TCalibration> FCalibration;
    QString FRefusal; // why the last end mark gave no calibration
};
