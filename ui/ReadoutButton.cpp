#include "ReadoutButton.h"

#include "ReadoutFonts.h"

#include <QPainter>

#include <algorithm>

namespace {
const QMargins kTextMargins(8, 4, 12, 4);
}

TReadoutButton::TReadoutButton(QWidget* parent) : TFitButton(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QFont TReadoutButton::DrawnFont() const {
    const QString shown = text();
    const bool digitsOnly = std::all_of(shown.begin(), shown.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
               c == QLatin1Char('-') || c == QLatin1Char(' ');
    });
    return digitsOnly ? font() : LetterFont(font().pixelSize());
}

QRect TReadoutButton::GaugeBox() const {
    // a quarter of the button, enough to read from a metre away, never less than 14 pixels
    const int height = std::max(14, rect().height() / 4);
    return QRect(kTextMargins.left(), rect().height() - height - 4,
                 rect().width() - kTextMargins.left() - kTextMargins.right(), height);
}

QRect TReadoutButton::TextBox() const {
    QRect box = rect().marginsRemoved(kTextMargins);
    box.setBottom(GaugeBox().top() - 2);
    return box;
}

void TReadoutButton::SetGauge(const TGaugeReading& reading) {
    if (reading == FGauge)
        return;
    FGauge = reading;
    update(GaugeBox());
}

QFont TReadoutButton::FittedTextFont() const {
    const QFont face = DrawnFont();
    return FittedFont(face, SegmentText(face, text()), TextBox().size());
}

void TReadoutButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& p = palette();
    painter.fillRect(rect(), isDown() ? p.color(QPalette::Dark) : p.color(QPalette::Button));
    painter.setPen(p.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(p.color(QPalette::ButtonText));
    painter.setFont(FittedTextFont());
    painter.drawText(TextBox(), Qt::AlignRight | Qt::AlignVCenter,
                     SegmentText(DrawnFont(), text()));
    PaintGauge(painter, GaugeBox(), FGauge);
}
