/*
 * Writes and reads the little-endian integer fields of the wire records one byte at a time, so the
 * result does not depend on the host's byte order or on alignment. The Put functions append to a
 * TBytes. The Read functions take a raw pointer that must have at least the field's size of
 * readable bytes; nothing here checks that.
 */
#pragma once
// Little-endian field access for the wire records, one byte at a time.

#include "ControllerTypes.h"

#include <cstdint>

// Byte i carries bits 8i to 8i+7, so PutLE(out, 0x1234, 2) appends 0x34, then 0x12.
inline void PutLE(TBytes& out, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}
inline void PutU8(TBytes& out, std::uint8_t v) {
    out.push_back(v);
}
inline void PutU16(TBytes& out, std::uint16_t v) {
    PutLE(out, v, 2);
}
inline void PutU32(TBytes& out, std::uint32_t v) {
    PutLE(out, v, 4);
}
inline void PutI32(TBytes& out, std::int32_t v) {
    PutLE(out, static_cast<std::uint32_t>(v), 4);
}
inline void PutI64(TBytes& out, std::int64_t v) {
    PutLE(out, static_cast<std::uint64_t>(v), 8);
}

inline std::uint64_t ReadLE(const std::uint8_t* in, int size) {
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}
inline std::uint16_t ReadU16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(ReadLE(in, 2));
}
inline std::uint32_t ReadU32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(ReadLE(in, 4));
}
// Signed reads reinterpret the unsigned value as two's complement: bytes 0xFE 0xFF give 0xFFFE,
// read as -2.
inline std::int16_t ReadI16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(ReadU16(in));
}
inline std::int32_t ReadI32(const std::uint8_t* in) {
    return static_cast<std::int32_t>(ReadU32(in));
}
inline std::int64_t ReadI64(const std::uint8_t* in) {
    return static_cast<std::int64_t>(ReadLE(in, 8));
}
