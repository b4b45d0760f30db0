#include "AngleDms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxDecimals = 3;

std::int64_t PowerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Minutes and seconds in two digits, so that the read-out keeps its width as they count.
std::string TwoDigits(std::int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

int DmsSecondDecimals(double incrPerDegree) {
    if (!(incrPerDegree > 0.0) || !std::isfinite(incrPerDegree))
        return 0;
    const double secondsPerIncrement = 3600.0 / incrPerDegree;
    for (int decimals = 0; decimals < kMaxDecimals; ++decimals)
        // the tolerance keeps 0.1″ exactly from asking for a second decimal
        if (secondsPerIncrement * static_cast<double>(PowerOfTen(decimals)) >= 1.0 - 1e-9)
            return decimals;
    return kMaxDecimals;
}

TDmsAngle ToDms(double degrees, int decimals) {
    TDmsAngle angle;
    angle.decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (!std::isfinite(degrees))
        return angle;
    const std::int64_t unitsPerSecond = PowerOfTen(angle.decimals);
    const std::int64_t unitsPerTurn = 360 * 3600 * unitsPerSecond;
    // within one turn first, so that the units below fit 64 bits whatever came in
    const double withinTurn = std::fmod(std::fabs(degrees), 360.0);
    std::int64_t units = std::llround(withinTurn * 3600.0 * static_cast<double>(unitsPerSecond));
    if (units >= unitsPerTurn)
        units -= unitsPerTurn; // 359°59′59.96″ at one decimal is a full turn: 0°
    angle.negative = degrees < 0 && units != 0;
    angle.seconds = units % (60 * unitsPerSecond);
    angle.minutes = static_cast<int>(units / (60 * unitsPerSecond) % 60);
    angle.degrees = units / (3600 * unitsPerSecond);
    return angle;
}

std::string FormatDms(const TDmsAngle& angle, const std::string& point) {
    const std::int64_t unitsPerSecond = PowerOfTen(angle.decimals);
    std::string text = angle.negative ? "-" : "";
    text += std::to_string(angle.degrees) + "\u00b0" + TwoDigits(angle.minutes) + "\u2032";
    text += TwoDigits(angle.seconds / unitsPerSecond);
    if (angle.decimals > 0) {
        std::string fraction = std::to_string(angle.seconds % unitsPerSecond);
        fraction.insert(0, static_cast<std::size_t>(angle.decimals) - fraction.size(), '0');
        text += point + fraction;
    }
    return text + "\u2033";
}
