#pragma once
// The value button of an axis row: a flat panel with the read-out text right-aligned in the
// text colour. It paints opaquely and without the style's bevel, because it is repainted after
// every poll, up to ten times a second on three rows. The text is drawn smaller when it would
// not fit; a text with letters (the disconnected "XXX.XX") is drawn in the fourteen-segment
// face, which has them. A strip along the bottom holds the approach gauge.

#include "ApproachGauge.h"
#include "FitButton.h"

class TReadoutButton : public TFitButton {
public:
    explicit TReadoutButton(QWidget* parent = nullptr);

    // The face the current text is drawn in, the box it must fit, and the face at the size
    // it is drawn (smaller than configured when the text would not fit the box).
    QFont DrawnFont() const;
    QRect TextBox() const;
    QFont FittedTextFont() const;

    // The gauge as the last poll left it; repainted only when it changed.
    void SetGauge(const TGaugeReading& reading);
    const TGaugeReading& Gauge() const { return FGauge; }
    // The strip the gauge is drawn in, below the text box.
    QRect GaugeBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGaugeReading FGauge;
};
