#pragma once
// The division ring of a run: one mark per divider position round a circle, position 0 at the
// top and the angle growing clockwise, the positions done filled, the next one ringed, and a
// pointer at the axis's angle. Up to 120 positions each has its own mark; beyond that the
// ring is a track on which the positions done show as arcs, with a tick at every step of a
// round number of positions, so that even 65535 positions draw quickly and readably.

#include <QWidget>

#include <optional>
#include <vector>

struct TRingState {
    std::uint16_t divider = 0; // 0: no run
    std::vector<bool> done;
    std::int32_t next = -1;
    std::optional<double> pointer; // the axis's angle as a fraction of a turn, 0 .. 1
    std::int32_t warned = -1;      // a position done before, where the axis rests now
    bool current = true;           // the pointer is live

    bool operator==(const TRingState&) const = default;
};

inline constexpr int cRingMarksEach = 120; // up to this many positions, a mark each

class TDivisionRing : public QWidget {
public:
    explicit TDivisionRing(QWidget* parent = nullptr);

    void SetState(const TRingState& state);
    const TRingState& State() const { return FState; }
    // The middle of position `position`'s mark (or of its place on the track).
    QPointF MarkCentre(std::int32_t position) const;

    QSize sizeHint() const override { return {300, 300}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF Centre() const;
    double Radius() const;
    double MarkRadius() const;
    void PaintMarks(QPainter& painter) const;
    void PaintTrack(QPainter& painter) const;

    TRingState FState;
};
