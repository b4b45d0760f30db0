/*
 * Keeps a line edit's text and a stored value in step. SetValue and SetIntValue record the text
 * they show in FStoredText, and while the box still shows that text, reads give the stored value
 * back unchanged. Any other text is parsed on each read through Plain and std::from_chars and
 * checked against the range; if that fails, Value and IntValue throw ENumberEntryError. Every text
 * change marks the box red or plain, and finishing an edit settles a good entry into the stored
 * form.
 */
#include "NumberBox.h"

#include "NumberPicture.h"

#include <QLocale>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

QString LocaleDecimalPoint() {
    return QLocale::system().decimalPoint();
}

namespace {

// The text without blanks and a leading "+", the decimal comma read as a point.
std::string Plain(const QString& text) {
    std::string typed = text.trimmed().toStdString();
    std::replace(typed.begin(), typed.end(), ',', '.');
    // std::from_chars does not take a leading '+', so it is dropped here; a '-' stays for
    // from_chars to read. For example, " +1,5" becomes "1.5".
    if (!typed.empty() && typed.front() == '+')
        typed.erase(0, 1);
    return typed;
}

} // namespace

TNumberBox::TNumberBox(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::editingFinished, this, [this] { Settle(); });
    connect(this, &QLineEdit::textChanged, this, [this] { MarkAcceptable(); });
    // Until the page sets its own range, the integer box takes only 0; the call also installs the
    // first validator.
    SetRange(0, 0, 0);
}

void TNumberBox::SetRange(double minimum, double maximum, int decimals) {
    FMinimum = minimum;
    FMaximum = maximum;
    // A negative count of decimals makes an integer box.
    FDecimals = std::max(0, decimals);
    // A sign, digits, and for decimal boxes one separator (the locale's or a point).
    const QString pattern = FDecimals == 0
                                ? QStringLiteral("[+-]?\\d{0,19}")
                                : QStringLiteral("[+-]?\\d{0,15}([.,]\\d{0,%1})?").arg(FDecimals);
    // The validator only limits the shape of what is typed; the range is checked later by
    // TypedValue and TypedIntValue.
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    // A value already put in is shown again under the new decimals, so FStoredText matches the new
    // text and still counts as stored.
    if (FStoredText)
        Show(Format(FValue));
    MarkAcceptable();
}

QString TNumberBox::FieldName() const {
    return FFieldName.isEmpty() ? objectName() : FFieldName;
}

QString TNumberBox::Format(double value) const {
    // The cast truncates toward zero, so 2.9 shows as "2".
    if (FDecimals == 0)
        return QString::number(static_cast<std::int64_t>(value));
    // The picture has one '#' per decimal, so three decimals give "0.###".
    return QString::fromStdString(FormatNumberPicture("0." + std::string(FDecimals, '#'), value,
                                                      LocaleDecimalPoint().toStdString()));
}

QString TNumberBox::RangeMessage() const {
    return QStringLiteral("%1 must be between %2 and %3")
        .arg(FieldName(), Format(FMinimum), Format(FMaximum));
}

QString TNumberBox::RangeText() const {
    return QStringLiteral("%1 to %2").arg(Format(FMinimum), Format(FMaximum));
}

std::optional<QString> TNumberBox::Refusal(const QString& entered) const {
    // The text shown now is taken even when it lies outside the range, as a stored setting may.
    if (FStoredText && entered == *FStoredText)
        return std::nullopt;
    const bool good =
        FDecimals == 0 ? TypedIntValue(entered).has_value() : TypedValue(entered).has_value();
    return good ? std::nullopt : std::optional<QString>(RangeMessage());
}

void TNumberBox::Enter(const QString& entered) {
    setText(entered);
    // Emitting editingFinished directly runs the Settle connection from the constructor along with
    // any page listeners.
    emit editingFinished(); // as leaving the box after typing: it settles, the page hears it
}

std::optional<std::int64_t> TNumberBox::TypedIntValue() const {
    return TypedIntValue(text());
}

std::optional<std::int64_t> TNumberBox::TypedIntValue(const QString& entered) const {
    const std::string typed = Plain(entered);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    // The limits of integer boxes are whole numbers well inside 2^53: they compare exactly.
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() ||
        value < static_cast<std::int64_t>(FMinimum) || value > static_cast<std::int64_t>(FMaximum))
        return std::nullopt;
    return value;
}

std::optional<double> TNumberBox::TypedValue() const {
    return TypedValue(text());
}

std::optional<double> TNumberBox::TypedValue(const QString& entered) const {
    if (FDecimals == 0) {
        const auto value = TypedIntValue(entered);
        return value ? std::optional<double>(static_cast<double>(*value)) : std::nullopt;
    }
    const std::string typed = Plain(entered);
    double value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() ||
        !std::isfinite(value) || value < FMinimum || value > FMaximum)
        return std::nullopt;
    return value;
}

bool TNumberBox::Acceptable() const {
    return ShowsStoredValue() || TypedValue().has_value();
}

double TNumberBox::Value() const {
    // Integer boxes answer from FIntValue and decimal boxes from FValue, whichever SetIntValue or
    // SetValue filled.
    if (ShowsStoredValue())
        return FDecimals == 0 ? static_cast<double>(FIntValue) : FValue;
    if (const auto value = TypedValue())
        return *value;
    throw ENumberEntryError(RangeMessage().toStdString());
}

std::int64_t TNumberBox::IntValue() const {
    if (FDecimals != 0)
        return static_cast<std::int64_t>(std::llround(Value()));
    if (ShowsStoredValue())
        return FIntValue;
    if (const auto value = TypedIntValue())
        return *value;
    throw ENumberEntryError(RangeMessage().toStdString());
}

void TNumberBox::SetValue(double value) {
    if (FDecimals == 0) {
        // Values that are not finite, or that are past about ±9.2e18 (so the int64 cast would
        // overflow), fall back to the minimum. Under the default rounding mode nearbyint rounds
        // 2.5 to 2.
        SetIntValue(std::isfinite(value) && std::fabs(value) < 9.2e18
                        ? static_cast<std::int64_t>(std::nearbyint(value))
                        : static_cast<std::int64_t>(FMinimum));
        return;
    }
    FValue = std::isfinite(value) ? value : FMinimum;
    // Decimal boxes never read FIntValue, so it is zeroed and no stale integer is left.
    FIntValue = 0;
    Show(Format(FValue));
}

void TNumberBox::SetIntValue(std::int64_t value) {
    FIntValue = value;
    FValue = static_cast<double>(value);
    Show(QString::number(value));
}

void TNumberBox::Show(const QString& shown) {
    FStoredText = shown;
    // Setting the same text again is skipped, so no needless textChanged is sent.
    if (shown != text())
        setText(shown);
    MarkAcceptable();
}

void TNumberBox::Settle() {
    // When the text still equals the stored text, there is nothing to settle. Otherwise a good
    // entry is stored, and the box then shows the value in its own format with the locale
    // separator.
    if (ShowsStoredValue())
        return;
    if (FDecimals == 0) {
        if (const auto value = TypedIntValue())
            SetIntValue(*value);
    } else if (const auto value = TypedValue()) {
        SetValue(*value);
    }
}

void TNumberBox::MarkAcceptable() {
    // A refused entry shows in red until it is mended; the page refuses it on saving.
    const bool acceptable = Acceptable();
    // The style sheet is only touched when the state flips. A new property reads as false, so a
    // first acceptable box changes nothing.
    if (property("entryRefused").toBool() == !acceptable)
        return;
    setProperty("entryRefused", !acceptable);
    setStyleSheet(acceptable ? QString() : QStringLiteral("color: #ff5050;"));
}
