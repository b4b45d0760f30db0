#include "NumberPicture.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace {

bool IsPlaceholder(char c) {
    return c == '0' || c == '#' || c == '.';
}

struct TPicture {
    std::string prefix;       // literals before the first placeholder
    std::string suffix;       // every other literal, in order
    int minIntegerDigits = 0; // '0's from the first '0' before the point onwards
    int minDecimals = 0;      // up to the last '0' after the point
    int maxDecimals = 0;      // all digit placeholders after the point
    bool hasDigits = false;
};

TPicture ParsePicture(std::string_view picture) {
    TPicture p;
    bool started = false;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (char c : picture) {
        if (!IsPlaceholder(c) || (c == '.' && afterPoint)) {
            (started ? p.suffix : p.prefix) += c;
            continue;
        }
        started = true;
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        p.hasDigits = true;
        if (afterPoint) {
            ++p.maxDecimals;
            if (c == '0')
                p.minDecimals = p.maxDecimals;
        } else {
            zeroSeen = zeroSeen || c == '0';
            if (zeroSeen)
                ++p.minIntegerDigits;
        }
    }
    return p;
}

// Both print with a '.' whatever the process locale says (printf would follow LC_NUMERIC once
// Qt has set it from the environment); the caller's separator is put in afterwards.
std::string PrintFixed(double magnitude, int decimals) {
    // 309 integer digits at most for a finite double, plus the point and the decimals
    std::vector<char> buffer(320 + static_cast<std::size_t>(decimals));
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

std::string PrintGeneral(double value, std::string_view decimalSeparator) {
    char buffer[32];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text;
}

std::string PrintNonFinite(double value) {
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

} // namespace

std::string FormatNumberPicture(std::string_view picture, double value,
                                std::string_view decimalSeparator) {
    const TPicture p = ParsePicture(picture);
    if (!std::isfinite(value))
        return p.prefix + PrintNonFinite(value) + p.suffix;
    if (!p.hasDigits)
        return p.prefix + PrintGeneral(value, decimalSeparator) + p.suffix;

    // Round once to the largest number of decimals, then drop insignificant trailing ones.
    const std::string fixed = PrintFixed(std::fabs(value), p.maxDecimals);
    const std::size_t point = fixed.find('.');
    std::string integer = fixed.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : fixed.substr(point + 1);

    while (static_cast<int>(decimals.size()) > p.minDecimals && decimals.back() == '0')
        decimals.pop_back();
    if (integer == "0" && p.minIntegerDigits == 0)
        integer.clear();
    if (static_cast<int>(integer.size()) < p.minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(p.minIntegerDigits) - integer.size(), '0');

    const bool roundsToZero = fixed.find_first_not_of("0.") == std::string::npos;
    std::string out = p.prefix;
    if (value < 0 && !roundsToZero)
        out += '-';
    out += integer;
    if (!decimals.empty()) {
        out += decimalSeparator;
        out += decimals;
    }
    if (integer.empty() && decimals.empty())
        out += '0'; // "#.##" of 0 still shows something
    return out + p.suffix;
}
