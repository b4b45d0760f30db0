/*
 * Paints an axis's read-out button: the text right-aligned in a box above a bottom strip, which
 * holds either the approach gauge or an amber notice. DrawnFont chooses the face, and FittedFont
 * shrinks it to the text box, with the same segmented text used for fitting and drawing. The gauge
 * and notice setters repaint only the strip, and only when the value changed.
 */
#include "ReadoutButton.h"

#include "ReadoutFonts.h"

#include <QPainter>

#include <algorithm>

namespace {
// Left 8, top 4, right 12 and bottom 4 pixels.
const QMargins kTextMargins(8, 4, 12, 4);
}

TReadoutButton::TReadoutButton(QWidget* parent) : TFitButton(parent) {
    // paintEvent fills the whole rectangle, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QFont TReadoutButton::DrawnFont() const {
    const QString shown = text();
    // An empty text also counts as digits only, so it keeps the configured font.
    const bool digitsOnly = std::all_of(shown.begin(), shown.end(), [](QChar c) {
        return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char(',') ||
               c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QChar(0x00b0) ||
               c == QChar(0x2032) || c == QChar(0x2033);
    });
    // Text containing letters switches to the fourteen-segment face at the same pixel size.
    return digitsOnly ? font() : LetterFont(font().pixelSize());
}

QRect TReadoutButton::GaugeBox() const {
    // a quarter of the button, enough to read from a metre away, never less than 14 pixels
    const int height = std::max(14, rect().height() / 4);
    return QRect(kTextMargins.left(), rect().height() - height - 4,
                 rect().width() - kTextMargins.left() - kTextMargins.right(), height);
}

QRect TReadoutButton::TextBox() const {
    QRect box = rect().marginsRemoved(kTextMargins);
    // The text box ends 2 px above the strip.
    box.setBottom(GaugeBox().top() - 2);
    return box;
}

void TReadoutButton::SetNotice(const QString& notice) {
    if (notice == FNotice)
        return;
    FNotice = notice;
    // Only the strip is repainted; the text area is left as it is.
    update(GaugeBox());
}

void TReadoutButton::SetGauge(const TGaugeReading& reading) {
    if (reading == FGauge)
        return;
    FGauge = reading;
    update(GaugeBox());
}

QFont TReadoutButton::FittedTextFont() const {
    const QFont face = DrawnFont();
    // Uses the same face and segmented text as paintEvent, so the fitted size matches what is
    // drawn.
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
    // An empty notice means the gauge is shown.
    if (FNotice.isEmpty()) {
        PaintGauge(painter, GaugeBox(), FGauge);
        return;
    }
    // amber on the button: a request to the operator, not a position class
    const QRect box = GaugeBox();
    QFont words = QFont(QStringLiteral("DejaVu Sans"));
    words.setBold(true);
    // Starts at four fifths of the strip, at least 10 px: a 25 px strip starts at 20 px, which
    // FittedFont may shrink further.
    words.setPixelSize(std::max(10, box.height() * 4 / 5));
    words = FittedFont(words, FNotice, box.size());
    painter.setFont(words);
    painter.setPen(QColor(0xff, 0xb0, 0x00));
    painter.drawText(box, Qt::AlignCenter, FNotice);
}
