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

QRect TReadoutButton::TextBox() const {
    return rect().marginsRemoved(kTextMargins);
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
}
