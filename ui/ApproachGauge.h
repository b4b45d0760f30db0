#pragma once
// The approach gauge under a read-out: a scale centred on the nearest divider position with the
// finest, fine and rough warn windows drawn as bands in the class colours, a needle at the
// axis's deviation, and, outside the finest window, an arrow beside the needle pointing the way
// to turn. The scale is stretched near the position (each band takes an equal share), so the
// last fraction of a degree moves the needle as far as the first degrees do. Grey, without
// needle or arrow, while the value is not current. A division run's progress ("7/24") stands
// at the strip's left end.

#include <QColor>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

struct TGaugeReading {
    bool current = false;
    double deviation = 0.0; // degrees from the nearest position; negative: short of it
    // The warn windows' half-widths and the distance to the midpoint between two positions,
    // degrees.
    double finest = 0.5, fine = 1.5, rough = 3.0, halfSpan = 7.5;
    std::array<QColor, 3> colours{QColor(Qt::green), QColor(Qt::yellow), QColor(Qt::red)};
    QString progress; // empty without a run on the axis
    QColor progressColour = Qt::white;

    bool operator==(const TGaugeReading&) const = default;
};

enum class TTurn {
    None,     // inside the finest window, or not current
    Increase, // short of the position: turn towards larger angles
    Decrease  // past it: turn back
};

TTurn TurnOf(const TGaugeReading& reading);
// Where the needle stands on the scale: -1 (left end) .. 0 (the position) .. 1 (right end).
double NeedleFraction(const TGaugeReading& reading);

// The parts of the strip `box`: the progress text's place (empty without a run) and the scale.
struct TGaugeLayout {
    QRect progress;
    QRect scale;
};
TGaugeLayout LayOutGauge(const QRect& box, const TGaugeReading& reading);
// The needle's x in the strip's coordinates.
int NeedleX(const QRect& box, const TGaugeReading& reading);

void PaintGauge(QPainter& painter, const QRect& box, const TGaugeReading& reading);
