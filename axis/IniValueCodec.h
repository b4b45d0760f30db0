#pragma once
// Text encodings of the values in the settings files.
//
//   integer  written as the signed decimal of a 32-bit value; read as decimal, or as hexadecimal
//            after "0x" or "$" (the hex digits give the bits, so "$FFFFFFFF" is -1)
//   int64    the same with 64 bits (work-piece offsets and the reference point)
//   Boolean  "1" or "0"; read as an integer, non-zero is true
//   float    general format, at most 15 significant digits, with the given decimal separator;
//            read with that separator or a plain "."
//   string   unchanged; read back only when it is valid UTF-8
//
// A parser returns nothing for text that is not a value of its kind, so the caller falls back
// to its default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string FormatIniInteger(std::int32_t value);
std::string FormatIniInt64(std::int64_t value);
std::string FormatIniBool(bool value);
std::string FormatIniFloat(double value, char decimalSeparator);

std::optional<std::int32_t> ParseIniInteger(std::string_view text);
std::optional<std::int64_t> ParseIniInt64(std::string_view text);
std::optional<bool> ParseIniBool(std::string_view text);
std::optional<double> ParseIniFloat(std::string_view text, char decimalSeparator);
bool IsValidUtf8(std::string_view text);
