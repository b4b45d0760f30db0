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

TNumberBox::TNumberBox(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(this, &QLineEdit::editingFinished, this, [this] { Commit(); });
    SetRange(0, 0, 0);
}

void TNumberBox::SetRange(double minimum, double maximum, int decimals) {
    FMinimum = minimum;
    FMaximum = maximum;
    FDecimals = std::max(0, decimals);
    // A sign, digits, and for decimal boxes one separator (the locale's or a point).
    const QString pattern = FDecimals == 0
                                ? QStringLiteral("[+-]?\\d{0,19}")
                                : QStringLiteral("[+-]?\\d{0,15}([.,]\\d{0,%1})?").arg(FDecimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    SetValue(std::clamp(FValue, FMinimum, FMaximum));
}

double TNumberBox::Parsed(bool& ok) const {
    std::string typed = text().trimmed().toStdString();
    std::replace(typed.begin(), typed.end(), ',', '.');
    if (!typed.empty() && typed.front() == '+')
        typed.erase(0, 1);
    double value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    ok = !typed.empty() && error == std::errc() && end == typed.data() + typed.size() &&
         std::isfinite(value);
    return value;
}

void TNumberBox::Commit() {
    bool ok = false;
    if (FDecimals == 0) {
        std::string typed = text().trimmed().toStdString();
        if (!typed.empty() && typed.front() == '+')
            typed.erase(0, 1);
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
        if (!typed.empty() && error == std::errc() && end == typed.data() + typed.size())
            SetIntValue(value);
        else if (error == std::errc::result_out_of_range)
            SetIntValue(typed.front() == '-' ? static_cast<std::int64_t>(FMinimum)
                                             : static_cast<std::int64_t>(FMaximum));
        else
            Show();
        return;
    }
    const double value = Parsed(ok);
    if (ok)
        SetValue(value);
    else
        Show();
}

double TNumberBox::Value() const {
    const_cast<TNumberBox*>(this)->Commit();
    return FDecimals == 0 ? static_cast<double>(FIntValue) : FValue;
}

std::int64_t TNumberBox::IntValue() const {
    const_cast<TNumberBox*>(this)->Commit();
    return FDecimals == 0 ? FIntValue : static_cast<std::int64_t>(std::llround(FValue));
}

void TNumberBox::SetValue(double value) {
    if (FDecimals == 0) {
        const double bounded = std::clamp(std::nearbyint(value), FMinimum, FMaximum);
        SetIntValue(static_cast<std::int64_t>(bounded));
        return;
    }
    FValue = std::isfinite(value) ? std::clamp(value, FMinimum, FMaximum) : FMinimum;
    Show();
}

void TNumberBox::SetIntValue(std::int64_t value) {
    // The limits of integer boxes are whole numbers well inside 2^53, so they compare exactly.
    FIntValue =
        std::clamp(value, static_cast<std::int64_t>(FMinimum), static_cast<std::int64_t>(FMaximum));
    FValue = static_cast<double>(FIntValue);
    Show();
}

void TNumberBox::Show() {
    const QString shown =
        FDecimals == 0
            ? QString::number(FIntValue)
            : QString::fromStdString(FormatNumberPicture("0." + std::string(FDecimals, '#'), FValue,
                                                         LocaleDecimalPoint().toStdString()));
    if (shown != text())
        setText(shown);
}
