#pragma once
// The read-out choices of each axis on the transmission page: the angle in degrees, minutes
// and seconds, and the direction a position must be approached from (off, increasing,
// decreasing). Two lines an axis, so that they fit a portrait screen too.

#include "ApproachDirection.h"

#include <QGroupBox>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;

class TReadOutChoices : public QGroupBox {
public:
    explicit TReadOutChoices(QWidget* parent = nullptr);

    void Fill(const std::array<QString, 3>& axisNames, const std::array<bool, 3>& dms,
              const std::array<TApproach, 3>& approach);
    std::array<bool, 3> Dms() const;
    std::array<TApproach, 3> Approach() const;

private:
    std::array<QLabel*, 3> FNames{};
    std::array<QCheckBox*, 3> FDms{};
    std::array<QButtonGroup*, 3> FApproach{};
};
