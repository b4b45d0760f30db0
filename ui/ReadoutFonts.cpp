/*
 * Builds each segment face by family name at the given pixel size, or at 12 px when the size is
 * zero or negative.
 */
#include "ReadoutFonts.h"

QFont DigitFont(int pixelSize) {
    QFont font(QStringLiteral("DSEG7 Classic"));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    return font;
}

QFont LetterFont(int pixelSize) {
    QFont font(QStringLiteral("DSEG14 Classic"));
    font.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    return font;
}
