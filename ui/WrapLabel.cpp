/*
 * Makes a word-wrapping label ask for its whole text on one line, at the height that width needs.
 */
#include "WrapLabel.h"

TWrapLabel::TWrapLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
}

QSize TWrapLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // With no wrap flag and an unbounded rectangle, the text is measured unwrapped; both margins
    // are then added.
    const int oneLine = fontMetrics()
                            .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), 0, text())
                            .width() +
                        margins.left() + margins.right() + 2 * margin();
    return {oneLine, heightForWidth(oneLine)};
}
