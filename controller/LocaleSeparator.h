#pragma once

// The decimal separator of the user's locale for floats in the settings files; a point where the
// locale's separator is not a single ASCII character.
char SettingsDecimalSeparator();
