#include "ReadoutButton.h"

#include <QPainter>

TReadoutButton::TReadoutButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReadoutButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& p = palette();
    painter.fillRect(rect(), isDown() ? p.color(QPalette::Dark) : p.color(QPalette::Button));
    painter.setPen(p.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(p.color(QPalette::ButtonText));
    painter.setFont(font());
    painter.drawText(rect().adjusted(8, 0, -12, 0), Qt::AlignRight | Qt::AlignVCenter, text());
}
