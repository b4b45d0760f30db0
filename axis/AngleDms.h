#pragma once
// Angles in degrees, minutes and seconds (12°30′15.3″), as rotary tables and drawings give them.
// The seconds carry as many decimals as the encoder resolves, and the rounding is done once, on
// the whole angle in units of the last decimal, so that it carries exactly into minutes and
// degrees and a full turn reads 0°.

#include <cstdint>
#include <string>

// Decimals of the seconds that one increment resolves: 0 when an increment is a second or more,
// else the fewest decimals whose last digit is no larger than one increment (at most 3).
// `incrPerDegree` <= 0 gives 0.
int DmsSecondDecimals(double incrPerDegree);

struct TDmsAngle {
    bool negative = false;
    std::int64_t degrees = 0; // below 360
    int minutes = 0;
    std::int64_t seconds = 0; // in units of the last decimal: 153 for 15.3″ with one decimal
    int decimals = 0;
};

// `degrees` rounded to `decimals` of a second (half away from zero); an angle that rounds to a
// full turn (either way) reads 0°0′0″, and an angle that rounds to zero is never negative.
// Angles beyond a turn keep only the part within one turn.
TDmsAngle ToDms(double degrees, int decimals);

// "12°30′15.3″", "-0°00′01″": minutes and seconds in two digits; `point` is the decimal
// separator.
std::string FormatDms(const TDmsAngle& angle, const std::string& point);
