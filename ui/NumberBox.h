#pragma once
// The one number box of the panel's pages: an explicit minimum, maximum and number of
// decimals; the locale's decimal separator (or a point) accepted; the value shown through the
// number pictures ("0.5", not "0.50000"); integer boxes (no decimals) hold 64-bit values
// exactly. Typed text is taken when the operator leaves the box or presses Enter, and when a
// handler reads the value: out of range is brought to the nearest limit, text that is no
// number keeps the previous value.

#include <QLineEdit>

#include <cstdint>

class TNumberBox : public QLineEdit {
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum, int decimals);
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    int Decimals() const { return FDecimals; }

    double Value() const;
    void SetValue(double value);
    // Integer boxes: the exact 64-bit value.
    std::int64_t IntValue() const;
    void SetIntValue(std::int64_t value);

private:
    // Takes the typed text into the value and shows it the box's way.
    void Commit();
    double Parsed(bool& ok) const;
    void Show();

    double FMinimum = 0.0, FMaximum = 0.0;
    int FDecimals = 0;
    double FValue = 0.0;
    std::int64_t FIntValue = 0;
};

// The locale's decimal separator, as the read-outs and the number boxes show it.
QString LocaleDecimalPoint();
