/*
 * Supplies the helpers and paint logic for buttons that shrink their content instead of their
 * layout. SegmentText swaps commas for points only for DSEG faces. FittedFont scales a font down
 * by the worst of the width and height ratios. paintEvent draws the bare button bevel through the
 * style, then the icon and the fitted text itself in the contents box.
 */
#include "FitButton.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kPadding = 4;
}

QString SegmentText(const QFont& font, const QString& text) {
    // Only families whose name starts with "DSEG" are treated as seven-segment faces.
    if (!font.family().startsWith(QStringLiteral("DSEG")))
        return text;
    QString shown = text;
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    return shown;
}

QFont FittedFont(const QFont& font, const QString& text, const QSizeF& box) {
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return font;
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    // The wider of advance and ink width is used, so glyphs that overhang their advance still fit.
    const double width = std::max(metrics.horizontalAdvance(text), ink.width());
    const double height = std::max(ink.height(), 1.0);
    // Example: text 200 pixels wide in a 100-pixel box gives scale 0.5, and a 40-pixel font
    // becomes 20. The font never grows.
    const double scale = std::min({1.0, box.width() / std::max(width, 1.0), box.height() / height});
    if (scale >= 1.0)
        return font;
    QFont smaller = font;
    // Pixel-sized fonts stay pixel-sized, and others are scaled in points; both are at least 1.
    if (font.pixelSize() > 0)
        smaller.setPixelSize(std::max(1, static_cast<int>(std::floor(font.pixelSize() * scale))));
    else
        smaller.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
    return smaller;
}

TFitButton::TFitButton(QWidget* parent) : QPushButton(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TFitButton::sizeHint() const {
    // A maximum width set on the button serves as its preferred width; without one the default is
    // 64.
    const int designed = maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : 64;
    return {designed, 40};
}

QSize TFitButton::minimumSizeHint() const {
    // A tiny minimum lets layouts squeeze the button; the content then shrinks in paintEvent.
    return {8, 8};
}

QFont TFitButton::DrawnTextFont(const QString& shown, const QSize& box) const {
    QFont drawn = FittedFont(font(), shown, box);
    // The cap only applies to pixel-sized fonts and only lowers the fitted size.
    if (FTextCap && drawn.pixelSize() > 0)
        drawn.setPixelSize(std::max(1, std::min(drawn.pixelSize(), FTextCap())));
    return drawn;
}

void TFitButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString text = SegmentText(font(), option.text);
    const QIcon icon = option.icon;
    // Text and icon are removed from the option so that the style draws only the frame and
    // background.
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect box = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    box.adjust(kPadding, kPadding, -kPadding, -kPadding);
    if (!icon.isNull()) {
        // A picture alone fills the button; with a text it takes the upper part.
        QRect iconBox = box;
        if (!text.isEmpty())
            iconBox.setHeight(box.height() * 3 / 5);
        const int side = std::max(1, std::min(iconBox.width(), iconBox.height()));
        const QRect square(iconBox.center().x() - side / 2, iconBox.center().y() - side / 2, side,
                           side);
        icon.paint(&painter, square, Qt::AlignCenter,
                   isEnabled() ? QIcon::Normal : QIcon::Disabled);
        if (!text.isEmpty())
            box.setTop(iconBox.bottom() + 1);
    }
    if (text.isEmpty())
        return;
    painter.setFont(DrawnTextFont(text, box.size()));
    painter.setPen(option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::ButtonText));
    painter.drawText(box, Qt::AlignCenter, text);
}
