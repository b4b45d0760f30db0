#pragma once
// A label that keeps its text on one line while there is room and wraps it only in a narrower
// place. (A plain word-wrapping label prefers a quarter of its line's width and so wraps even
// where the whole line would fit.)

#include <QLabel>

class TWrapLabel : public QLabel {
public:
    explicit TWrapLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
