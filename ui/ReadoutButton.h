#pragma once
// The value button of an axis row: a flat panel with the read-out text right-aligned in the
// text colour. It paints opaquely and without the style's bevel, because it is repainted after
// every poll, up to ten times a second on three rows. The text is drawn smaller when it would
// not fit; a text with letters (the disconnected "XXX.XX") is drawn in the fourteen-segment
// face, which has them (the degree, minute and second signs come from the fallback face). A
// strip along the bottom holds the approach gauge, or a notice in its place.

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
    // Words in place of the gauge (the approach direction's notice); empty: the gauge.
    void SetNotice(const QString& notice);
    const QString& Notice() const { return FNotice; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGaugeReading FGauge;
    QString FNotice;
};
