#pragma once
// A one-line label that never sets a minimum width: when its text is wider than the room the
// layout gives it, the end is cut off and marked with "…" instead of pushing the buttons
// beside it out of a small window. text() stays the whole text.

#include <QLabel>

class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    // The text as drawn at the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
