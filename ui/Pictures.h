#pragma once
// The panel's pictures, by their established image list and index, drawn for the dark
// panel (ui/pictures, compiled in as Qt resources; sources and licence in
// ui/pictures/LICENSE.md). A button showing one carries its index as the dynamic property
// "imageIndex", so tests can see which picture shows.

#include <QIcon>

class QAbstractButton;

enum class TImageList {
    Menu,  // the window's buttons
    Shift, // the relative-zero buttons ("ImageList2")
};

namespace img {
inline constexpr int Exit = 0;          // power symbol
inline constexpr int Settings = 1;      // gear
inline constexpr int BuzzerOff = 2;     // "Speaker_white3"
inline constexpr int BuzzerOn = 3;      // "Speaker"
inline constexpr int SetR0 = 8;         // "Set R0 yet"
inline constexpr int TriggerIdle = 17;  // reference trigger, blue
inline constexpr int TriggerArmed = 18; // reference trigger, magenta (armed run blinking)
inline constexpr int ShiftOff = 0;      // in TImageList::Shift
inline constexpr int ShiftOn = 1;
} // namespace img

// The picture, or an empty icon for an index without one.
QIcon Picture(TImageList list, int index);
// Shows the picture on the button and sets its "imageIndex".
void ShowPicture(QAbstractButton* button, TImageList list, int index);
