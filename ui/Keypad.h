#pragma once
// The in-window keypad of a touch screen without a keyboard: a number keypad (digits, the sign
// where the range allows negatives, the decimal separator where the field has decimals) or a
// text keypad (letters, digits and the signs units and number pictures use), each with
// backspace, clear, OK and Cancel. It covers the window, names the field, shows what is being
// entered in large digits with the field's unit and range, and changes the field only on OK;
// an entry the field refuses stays open with the reason.

#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;

// What the keypad edits.
struct TEntry {
    QString field; // the field's name as the page shows it
    QString text;  // what the field holds now
    QString unit;  // may be empty
    bool numeric = true;
    bool sign = false;    // numeric: the range allows negatives
    bool decimal = false; // numeric: the field takes decimals
    QString range;        // numeric: "1 to 65535", shown beside the entry
    // The reason the text is refused, nothing when it is taken.
    std::function<std::optional<QString>(const QString& text)> refusal;
    // Puts the text into the field (only on OK, and only when it is not refused).
    std::function<void(const QString& text)> commit;
};

class TKeypad : public QWidget {
public:
    // Lies over `window`, hidden until an entry opens it.
    explicit TKeypad(QWidget* window);

    void Open(TEntry entry);
    bool IsOpen() const { return isVisible(); }
    // What is being entered.
    QString Text() const { return FText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildNumberKeys();
    void BuildTextKeys();
    QPushButton* Key(const QString& name, const QString& caption, std::function<void()> onTap);
    void Type(const QString& characters);
    void Backspace();
    void ToggleSign();
    void Ok();
    void Close();
    void ShowEntry();
    void FitToWindow();

    TEntry FEntry;
    QString FText;
    bool FUpper = false;
    QLabel* FField;
    QLabel* FValue;
    QLabel* FRange;
    QLabel* FReason;
    QWidget* FNumberKeys;
    QWidget* FTextKeys;
    QPushButton* FSign = nullptr;
    QPushButton* FPoint = nullptr;
    QList<QPushButton*> FLetters;
};
