/*
 * A QLabel that draws its text cut to the content width with a trailing ellipsis, while text()
 * keeps the full string.
 */
#include "ElidedLabel.h"

#include <QPainter>
#include <QStyle>

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {}

QString TElidedLabel::ShownText() const {
    // The width comes from contentsRect, so margins and frame are left out of the room the text
    // gets.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const {
    // room for the ellipsis only; the height stays that of one line
    return {fontMetrics().horizontalAdvance(QStringLiteral("\u2026")),
            QLabel::minimumSizeHint().height()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The base QLabel painting is replaced, so only the elided text is drawn, with the label's
    // alignment, palette and enabled state.
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}
