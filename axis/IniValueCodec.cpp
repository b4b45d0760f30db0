/*
 * Turns settings values into text and back. Integers are written in decimal and read as decimal or
 * hexadecimal with an optional sign; booleans are written as "1" and "0"; floats use the separator
 * the caller passes. Every parser must consume the whole text, and any leftover, overflow or
 * non-finite result gives nullopt, so callers fall back to their defaults. IsValidUtf8 checks
 * strict UTF-8 byte sequences.
 */
#include "IniValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Sign, then "0x"/"0X"/"$" for hexadecimal or plain decimal digits, nothing else.
// Decimal text must fit `bits` as a signed value; hexadecimal text may use all `bits`.
std::optional<std::int64_t> ParseInteger(std::string_view text, int bits) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with("$")) {
        text.remove_prefix(1);
        base = 16;
    }
    // Refuses empty digits ("-", "0x", "$") and a second sign after the first or after the prefix,
    // such as "--5" or "0x-5".
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;

    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Trailing text of any kind, blanks included, makes the value unreadable: "12a" fails.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;

    const std::uint64_t signBit = std::uint64_t{1} << (bits - 1);
    std::uint64_t bitsValue = 0;
    if (base == 16) {
        // Hexadecimal may fill every bit: with 32 bits, "0xFFFFFFFF" passes here and ends up as -1
        // after sign extension, while "0x100000000" is refused.
        if (bits < 64 && magnitude >> bits != 0)
            return std::nullopt;
        // Negating in unsigned arithmetic wraps: "-0x1" gives all ones, which is -1.
        bitsValue = negative ? 0 - magnitude : magnitude;
    } else {
        // Decimal keeps the signed range: with 32 bits, "-2147483648" passes, "2147483648" does
        // not.
        if (magnitude > (negative ? signBit : signBit - 1))
            return std::nullopt;
        bitsValue = negative ? 0 - magnitude : magnitude;
    }
    // Sign-extend the low `bits` bits.
    if (bits < 64) {
        // Masks to `bits` bits, then copies the sign bit upward so that the int64 holds the signed
        // value.
        bitsValue &= (std::uint64_t{1} << bits) - 1;
        if (bitsValue & signBit)
            bitsValue |= ~((std::uint64_t{1} << bits) - 1);
    }
    return static_cast<std::int64_t>(bitsValue);
}

} // namespace

std::string FormatIniInteger(std::int32_t value) {
    return std::to_string(value);
}

std::string FormatIniInt64(std::int64_t value) {
    return std::to_string(value);
}

std::string FormatIniBool(bool value) {
    return value ? "1" : "0";
}

std::string FormatIniFloat(double value, char decimalSeparator) {
    // to_chars ignores the process locale, so the only separator is the one put in here.
    char buffer[40];
    // Fifteen significant digits in general format: 0.1 gives "0.1", and 1e20 gives "1e+20". Forty
    // bytes hold the longest such text.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.')
            c = decimalSeparator;
    return text;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
    const auto value = ParseInteger(text, 32);
    if (!value)
        return std::nullopt;
    // The value already lies in the 32-bit signed range, so the cast keeps it.
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> ParseIniInt64(std::string_view text) {
    return ParseInteger(text, 64);
}

std::optional<bool> ParseIniBool(std::string_view text) {
    const auto value = ParseIniInteger(text);
    if (!value)
        return std::nullopt;
    // Any integer text other than zero is true ("2", "-1"); "0x0" is false; words such as "yes"
    // are unreadable.
    return *value != 0;
}

std::optional<double> ParseIniFloat(std::string_view text, char decimalSeparator) {
    std::string plain(text);
    // from_chars takes no leading '+', so one is dropped here first.
    if (!plain.empty() && plain.front() == '+')
        plain.erase(0, 1);
    // A '.' is left as it is, so with ',' as the separator both "0,5" and "0.5" read as 0.5.
    for (char& c : plain)
        if (c == decimalSeparator)
            c = '.';
    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // from_chars accepts "inf" and "nan", which the finiteness check refuses; out-of-range text
    // comes back as an error.
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid.
        if (i + static_cast<std::size_t>(length) > text.size())
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by sequence length. C0 80 decodes to 0, below 0x80, so it is
        // overlong; ED A0 80 is the surrogate 0xD800; F4 90 80 80 is 0x110000, beyond Unicode.
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false; // overlong, beyond Unicode, or a surrogate
        i += static_cast<std::size_t>(length);
    }
    return true;
}
