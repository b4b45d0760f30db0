#pragma once
// Little-endian byte helpers of the simulated board. Deliberately its own: the board must not
// share the panel's encoders, so that a layout mistake on either side shows in the tests.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

inline void PutLE(Bytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::uint64_t GetLE(const std::uint8_t* in, int size) {
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

inline std::uint16_t GetU16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(GetLE(in, 2));
}
inline std::uint32_t GetU32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(GetLE(in, 4));
}
inline std::int32_t GetI32(const std::uint8_t* in) {
    return static_cast<std::int32_t>(GetU32(in));
}
inline std::int64_t GetI64(const std::uint8_t* in) {
    return static_cast<std::int64_t>(GetLE(in, 8));
}

} // namespace sim
