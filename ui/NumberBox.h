#pragma once
// The one number box of the panel's pages: an explicit minimum, maximum and number of
// decimals; the locale's decimal separator (or a point) accepted; values shown through the
// number pictures ("0.5", not "0.50000"); integer boxes (no decimals) hold 64-bit values
// exactly.
//
// What a box holds is always what it shows. A value the page puts in (a stored setting) is
// shown and given back unchanged, even beyond the entry range: a 2^21-count encoder must not
// be saved back as the range's limit. Anything else in the box counts as typed: reading it
// takes the text as it stands, and text that is not a number within the range is refused with
// ENumberEntryError, whose message names the field and its range, so the page stores and sends
// nothing.

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

class ENumberEntryError : public std::runtime_error {
public:
    explicit ENumberEntryError(const std::string& message) : std::runtime_error(message) {}
};

class TNumberBox : public QLineEdit {
public:
    explicit TNumberBox(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum, int decimals);
    double Minimum() const { return FMinimum; }
    double Maximum() const { return FMaximum; }
    int Decimals() const { return FDecimals; }
    // The field's name as the operator reads it on the page ("Custom divider").
    void SetFieldName(const QString& name) { FFieldName = name; }
    QString FieldName() const;
    // "<field> must be between <minimum> and <maximum>".
    QString RangeMessage() const;
    // "<minimum> to <maximum>", for the keypad.
    QString RangeText() const;
    // The unit the page shows beside the box ("increments", "Hz").
    void SetUnit(const QString& unit) { FUnit = unit; }
    QString Unit() const { return FUnit; }

    // An entry from the keypad: the reason it is refused (RangeMessage), or nothing when the
    // box would take it (the value shown now is always taken back).
    std::optional<QString> Refusal(const QString& text) const;
    // Puts an entry the box takes into it, as typing it and leaving the box would.
    void Enter(const QString& text);

    // The value shown: the one put in, or the typed number (ENumberEntryError when the text is
    // not a number within the range).
    double Value() const;
    std::int64_t IntValue() const;
    // Shows a stored value as it is.
    void SetValue(double value);
    void SetIntValue(std::int64_t value);
    // True when reading the box would give a value.
    bool Acceptable() const;

private:
    // The typed text (or `entered`) as a number within the range, or nothing.
    std::optional<double> TypedValue() const;
    std::optional<double> TypedValue(const QString& entered) const;
    std::optional<std::int64_t> TypedIntValue() const;
    std::optional<std::int64_t> TypedIntValue(const QString& entered) const;
    bool ShowsStoredValue() const { return FStoredText && *FStoredText == text(); }
    void Show(const QString& shown);
    // Leaving the box or Enter: a good entry is shown the box's way; a bad one stays as typed
    // (in red) for the operator to see and mend.
    void Settle();
    void MarkAcceptable();
    QString Format(double value) const;

    QString FFieldName;
    QString FUnit;
    double FMinimum = 0.0, FMaximum = 0.0;
    int FDecimals = 0;
    // The value put in and the text that shows it.
    std::optional<QString> FStoredText;
    double FValue = 0.0;
    std::int64_t FIntValue = 0;
};

// The locale's decimal separator, as the read-outs and the number boxes show it.
QString LocaleDecimalPoint();
