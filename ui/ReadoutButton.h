#pragma once
// The value button of an axis row: a button whose face is a flat panel with the read-out text
// right-aligned in the text colour. It paints opaquely and without the style's bevel, because it
// is repainted after every poll, up to ten times a second on three rows.

#include <QPushButton>

class TReadoutButton : public QPushButton {
public:
    explicit TReadoutButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
