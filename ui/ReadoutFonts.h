#pragma once
// The read-out faces: seven segments for digits (the face named "LcdD"), fourteen segments where
// letters must be readable (the axis names, the disconnected placeholder). Both come with
// Debian's fonts-dseg.

#include <QFont>

QFont DigitFont(int pixelSize);
QFont LetterFont(int pixelSize);
