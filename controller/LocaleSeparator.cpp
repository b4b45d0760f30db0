/*
 * Returns the system locale's decimal point if one ASCII character, otherwise a point.
 */
#include "LocaleSeparator.h"

#include <QLocale>

char SettingsDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80
               ? static_cast<char>(point.at(0).unicode())
               : '.';
}
