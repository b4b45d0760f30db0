#pragma once
// Number pictures of the read-outs, such as "##0.00" or "##0.###".
//
//   0   a digit that is always printed
//   #   a digit printed only when significant
//   .   the place of the decimal separator (printed as `decimalSeparator`)
//
// The value is rounded to as many decimals as the picture has places after the point.
// A negative value gets a leading minus unless it rounds to zero. Any other character is
// printed literally: those before the first placeholder in front of the number, the rest
// after it. A picture without any digit placeholder prints the value in general format.

#include <string>
#include <string_view>

std::string FormatNumberPicture(std::string_view picture, double value,
                                std::string_view decimalSeparator = ".");
