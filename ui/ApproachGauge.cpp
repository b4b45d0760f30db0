#include "ApproachGauge.h"

#include "FitButton.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kGrey(0x60, 0x60, 0x60);
const QColor kTrack(0x18, 0x18, 0x18);

// The band edges in degrees, each at least the one before and at most the half span.
std::array<double, 4> Edges(const TGaugeReading& r) {
    const double span = std::max(r.halfSpan, 1e-9);
    std::array<double, 4> edges{r.finest, r.fine, r.rough, span};
    double floor = 0.0;
    for (double& edge : edges) {
        edge = std::clamp(std::isfinite(edge) ? edge : span, floor, span);
        floor = edge;
    }
    return edges;
}

// Degrees from the position to the fraction of the half scale: each of the four stretches
// (finest, fine, rough, beyond) takes a quarter.
double Stretched(double degrees, const TGaugeReading& r) {
    const std::array<double, 4> edges = Edges(r);
    const double d = std::min(std::fabs(degrees), edges[3]);
    double from = 0.0;
    for (int i = 0; i < 4; ++i) {
        const double to = edges[static_cast<std::size_t>(i)];
        if (d <= to) {
            const double part = to > from ? (d - from) / (to - from) : 1.0;
            return (i + part) / 4.0;
        }
        from = to;
    }
    return 1.0;
}

QColor Dimmed(const QColor& colour) {
    return colour.darker(220);
}

} // namespace

TTurn TurnOf(const TGaugeReading& reading) {
    if (!reading.current || std::fabs(reading.deviation) < reading.finest)
        return TTurn::None;
    return reading.deviation < 0 ? TTurn::Increase : TTurn::Decrease;
}

double NeedleFraction(const TGaugeReading& reading) {
    const double fraction = Stretched(reading.deviation, reading);
    return reading.deviation < 0 ? -fraction : fraction;
}

TGaugeLayout LayOutGauge(const QRect& box, const TGaugeReading& reading) {
    TGaugeLayout layout;
    layout.scale = box;
    if (!reading.progress.isEmpty()) {
        // room for "65535/65535" would crowd the scale: the text gets a third at most
        const int width = std::min(box.width() / 3, box.height() * 3);
        layout.progress = QRect(box.left(), box.top(), width, box.height());
        layout.scale.setLeft(box.left() + width + 4);
    }
    return layout;
}

int NeedleX(const QRect& box, const TGaugeReading& reading) {
    const QRect scale = LayOutGauge(box, reading).scale;
    const double half = (scale.width() - 1) / 2.0;
    return scale.left() + static_cast<int>(std::lround(half + NeedleFraction(reading) * half));
}

void PaintGauge(QPainter& painter, const QRect& box, const TGaugeReading& reading) {
    const TGaugeLayout layout = LayOutGauge(box, reading);
    const QRect scale = layout.scale;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(scale, kTrack);

    // the bands, widest first: rough, fine, finest, each centred on the position
    const int centre = scale.left() + (scale.width() - 1) / 2;
    const double half = (scale.width() - 1) / 2.0;
    const std::array<double, 4> edges = Edges(reading);
    const int bandHeight = std::max(4, scale.height() / 2);
    const int bandTop = scale.top() + (scale.height() - bandHeight) / 2;
    for (int i = 2; i >= 0; --i) {
        const int reach = static_cast<int>(
            std::lround(Stretched(edges[static_cast<std::size_t>(i)], reading) * half));
        const QColor colour = reading.current ? Dimmed(reading.colours[static_cast<std::size_t>(i)])
                                              : kGrey.darker(150 + 40 * i);
        painter.fillRect(QRect(centre - reach, bandTop, 2 * reach + 1, bandHeight), colour);
    }
    // the position itself
    painter.fillRect(QRect(centre - 1, scale.top(), 3, scale.height()),
                     reading.current ? QColor(Qt::white) : kGrey);

    if (reading.current) {
        const int x = NeedleX(box, reading);
        const int zone = std::fabs(reading.deviation) < reading.finest  ? 0
                         : std::fabs(reading.deviation) <= reading.fine ? 1
                                                                        : 2;
        const QColor needle = reading.colours[static_cast<std::size_t>(zone)];
        painter.fillRect(QRect(x - 3, scale.top(), 7, scale.height()), Qt::black);
        painter.fillRect(QRect(x - 2, scale.top(), 5, scale.height()), needle);
        // the way to turn: a triangle beside the needle, pointing at the position
        const TTurn turn = TurnOf(reading);
        if (turn != TTurn::None) {
            const int size = std::max(6, scale.height() * 2 / 3);
            const int middle = scale.top() + scale.height() / 2;
            const int sign = turn == TTurn::Increase ? 1 : -1;
            int base = x + sign * 6;
            // kept inside the scale, on the position's side of the needle
            base = std::clamp(base, scale.left() + size, scale.right() - size);
            QPainterPath arrow;
            arrow.moveTo(base, middle - size / 2);
            arrow.lineTo(base + sign * size, middle);
            arrow.lineTo(base, middle + size / 2);
            arrow.closeSubpath();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.fillPath(arrow, Qt::white);
        }
    }

    if (!layout.progress.isEmpty()) {
        // the run's progress is known whether the value is current or not
        QFont font = painter.font();
        font.setPixelSize(std::max(10, layout.progress.height() * 4 / 5));
        font.setBold(true);
        painter.setFont(FittedFont(font, reading.progress, layout.progress.size()));
        painter.setPen(reading.progressColour);
        painter.drawText(layout.progress, Qt::AlignLeft | Qt::AlignVCenter, reading.progress);
    }
    painter.restore();
}
