/*
 * Draws the run's ring from a TRingState that SetState stores, and repaints only when that state
 * changes. Every drawing step derives its geometry from the widget's present size and the divider
 * through Centre, Radius and MarkRadius, so a resize redraws to fit without further calls.
 * paintEvent chooses one mark per position up to cRingMarksEach, and above that a track with arcs
 * and ticks. The pointer is then drawn on top of either.
 */
#include "DivisionRing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kDone(0x00, 0xC0, 0x00);
const QColor kOpen(0x70, 0x70, 0x70);
const QColor kNext(0xFF, 0xFF, 0x00);
const QColor kWarned(0xFF, 0xA5, 0x00);
constexpr double kPi = 3.14159265358979323846;

// A round step of positions between the ticks of a large divider: about 24 ticks round.
int TickStep(int divider) {
    // The last base and scale in loop order that give 12 to 30 ticks wins; e.g. divider 1000
    // matches only 5×10, giving step 50 and 20 ticks. For 65535 it matches 5×1000, so step 5000.
    // The result is never below divider/30, which keeps the tick count near 30 at most when no
    // round step matches.
    int step = 1;
    for (const int base : {1, 2, 5})
        for (int scale = 1; scale <= 10000; scale *= 10)
            if (divider / (base * scale) >= 12 && divider / (base * scale) <= 30)
                step = base * scale;
    return std::max(step, divider / 30);
}

} // namespace

TDivisionRing::TDivisionRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ringDivisionRun"));
    setMinimumSize(120, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TDivisionRing::SetState(const TRingState& state) {
    // The state is compared whole, done flags included, so repeated refreshes with an unchanged
    // run cause no repaint.
    if (state == FState)
        return;
    FState = state;
    update();
}

QPointF TDivisionRing::Centre() const {
    return QRectF(rect()).center();
}

double TDivisionRing::Radius() const {
    // The ring sits inside the smaller side, leaving room for a mark's radius plus 6 pixels so
    // that marks and the next ring's outline are not cut at the edge.
    return std::min(width(), height()) / 2.0 - MarkRadius() - 6.0;
}

double TDivisionRing::MarkRadius() const {
    const double outer = std::min(width(), height()) / 2.0;
    // With no run or on the track, the mark size is a fixed share of the widget, because
    // per-position spacing would be tiny.
    if (FState.divider == 0 || FState.divider > cRingMarksEach)
        return outer * 0.05;
    // neighbouring marks keep a gap, and few marks stay a finger's size
    const double spacing = 2 * kPi * outer * 0.85 / FState.divider;
    // Example: at 300×300 the outer radius is 150; 24 positions give a spacing of 2π·150·0.85/24 ≈
    // 33.4, and 0.38 of that is 12.7, which is capped at 10.5 (7 % of 150).
    return std::clamp(spacing * 0.38, 2.0, outer * 0.07);
}

QPointF TDivisionRing::MarkCentre(std::int32_t position) const {
    // With divider 0 every position maps to the top. Position 6 of 24 is a quarter turn, angle 0,
    // which is the right-hand side, because Qt's y axis points down.
    const double turn = FState.divider ? static_cast<double>(position) / FState.divider : 0.0;
    const double angle = turn * 2 * kPi - kPi / 2; // 0 at the top, clockwise
    return Centre() + QPointF(std::cos(angle), std::sin(angle)) * Radius();
}

void TDivisionRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (FState.divider == 0) {
        painter.setPen(QPen(kOpen, 3));
        painter.drawEllipse(Centre(), Radius(), Radius());
        return;
    }
    // Divider 0 returned above, so both paths below may divide by the divider.
    if (FState.divider <= cRingMarksEach)
        PaintMarks(painter);
    else
        PaintTrack(painter);
    if (FState.pointer) {
        // The pointer fraction uses the same top-origin, clockwise angle as MarkCentre. Its tip
        // stops short of the marks, and it is grey when the value is not current.
        const double angle = *FState.pointer * 2 * kPi - kPi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        const QPointF tip = Centre() + direction * (Radius() - MarkRadius() - 4);
        const QColor colour = FState.current ? QColor(Qt::white) : kOpen;
        painter.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(Centre() + direction * (Radius() * 0.15), tip);
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(Centre(), 8, 8);
    }
}

void TDivisionRing::PaintMarks(QPainter& painter) const {
    const double r = MarkRadius();
    for (std::int32_t p = 0; p < FState.divider; ++p) {
        const QPointF at = MarkCentre(p);
        // `done` may be shorter than the divider; positions beyond it count as open.
        const bool done = p < static_cast<std::int32_t>(FState.done.size()) &&
                          FState.done[static_cast<std::size_t>(p)];
        // A warned position is orange even when it is done. Done and warned marks are filled, and
        // the rest are outlines.
        const QColor colour = p == FState.warned ? kWarned : done ? kDone : kOpen;
        painter.setPen(QPen(colour, std::max(1.5, r / 4)));
        painter.setBrush(done || p == FState.warned ? QBrush(colour) : Qt::NoBrush);
        painter.drawEllipse(at, r, r);
        if (p == FState.next) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kNext, std::max(2.0, r / 3)));
            painter.drawEllipse(at, r + 4, r + 4);
        }
    }
}

void TDivisionRing::PaintTrack(QPainter& painter) const {
    const double width = MarkRadius() * 2;
    const QRectF circle(Centre() - QPointF(Radius(), Radius()), QSizeF(2 * Radius(), 2 * Radius()));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kOpen, width / 3, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle);
    // the positions done, as arcs of consecutive positions (Qt counts 1/16 degrees,
    // anticlockwise from three o'clock)
    const double each = 360.0 / FState.divider;
    painter.setPen(QPen(kDone, width, Qt::SolidLine, Qt::FlatCap));
    // Arcs only cover indices that exist in both `done` and the ring.
    const auto n =
        static_cast<std::int32_t>(std::min<std::size_t>(FState.done.size(), FState.divider));
    for (std::int32_t p = 0; p < n;) {
        if (!FState.done[static_cast<std::size_t>(p)]) {
            ++p;
            continue;
        }
        std::int32_t end = p;
        while (end + 1 < n && FState.done[static_cast<std::size_t>(end) + 1])
            ++end;
        // Each arc starts half a position before p and runs clockwise (negative span) to half a
        // position after `end`. E.g. with 360 positions, done 10..12 give a start at 80.5° and a
        // span of −3°.
        const double start = 90.0 - (p - 0.5) * each;
        const double span = -(end - p + 1) * each;
        // A span that rounds to 0 sixteenths (a single position of 65535 is about 0.09) is forced
        // to −1, so a lone done position still shows.
        painter.drawArc(circle, static_cast<int>(std::lround(start * 16)),
                        std::min(-1, static_cast<int>(std::lround(span * 16))));
        p = end + 1;
    }
    // ticks at round steps, long at position 0
    const int step = TickStep(FState.divider);
    for (int p = 0; p < FState.divider; p += step) {
        const double angle = static_cast<double>(p) / FState.divider * 2 * kPi - kPi / 2;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Position 0's tick reaches 1.6 track widths inward, and the others 1.0, so the origin
        // stands out.
        const double inner = Radius() - width * (p == 0 ? 1.6 : 1.0);
        painter.setPen(QPen(Qt::white, 2));
        painter.drawLine(Centre() + direction * inner,
                         Centre() + direction * (Radius() - width * 0.6));
    }
    // Negative means none. On the track the next and warned positions are circles over the track,
    // and when both are one position the warned colour is used.
    for (const std::int32_t marked : {FState.next, FState.warned}) {
        if (marked < 0)
            continue;
        painter.setPen(QPen(marked == FState.warned ? kWarned : kNext, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(MarkCentre(marked), width * 0.8, width * 0.8);
    }
}
