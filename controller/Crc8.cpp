/*
 * Computes the frame checksum bit by bit: each byte is XORed into the register, then eight left
 * shifts, each XORing Polynomial when the top bit was set.
 */
#include "Crc8.h"

#include "ControllerTypes.h"

std::uint8_t CalcCRC8(const std::uint8_t* Data, std::int32_t Length) {
    std::uint8_t crc = 0;
    for (std::int32_t i = 0; i < Length; ++i) {
        crc ^= Data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? static_cast<std::uint8_t>((crc << 1) ^ Polynomial)
                               : static_cast<std::uint8_t>(crc << 1);
    }
    return crc;
}
