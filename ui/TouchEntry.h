#pragma once
// Opens the in-window keypad for a field touched with a finger, or clicked with a mouse while
// the window runs full screen: number boxes and spin boxes get the number keypad, text fields
// the text keypad. A keyboard still types into a field as before.

#include <QObject>

class QWidget;
class TKeypad;
struct TEntry;

class TTouchEntry : public QObject {
public:
    TTouchEntry(TKeypad& keypad, QObject* parent);

    // Every number box, spin box and text field below `root`.
    void Attach(QWidget* root);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The entry for the field; false for a field that takes none (disabled, read only).
    bool EntryFor(QWidget* field, TEntry& entry) const;

    TKeypad& FKeypad;
};
