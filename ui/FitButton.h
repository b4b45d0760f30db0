#pragma once
// A button for small touch screens: its text never sets a minimum width (the designed width is
// only its preferred size), and text and picture are drawn smaller when the button is smaller
// than they are, so they are never clipped and never widen the window. In the seven-segment
// faces a decimal comma is drawn as the face's narrow point, which takes no digit cell.

#include <QPushButton>

#include <functional>

class TFitButton : public QPushButton {
public:
    explicit TFitButton(QWidget* parent = nullptr);

    // The text is never drawn larger than this many pixels (the read-out's digits must stay
    // the biggest thing on the panel); none by default.
    void SetTextCap(std::function<int()> cap) { FTextCap = std::move(cap); }
    // The face at the size the text is drawn in the given box.
    QFont DrawnTextFont(const QString& shown, const QSize& box) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<int()> FTextCap;
};

// The text as a seven-segment face draws it: a comma becomes the narrow point.
QString SegmentText(const QFont& font, const QString& text);
// `font` made smaller, if needed, so that `text` fits inside `box` whole.
QFont FittedFont(const QFont& font, const QString& text, const QSizeF& box);
