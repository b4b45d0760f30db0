#pragma once

#include <cstdint>

// CRC-8 with polynomial 0x07, initial value 0, MSB first, no reflection, no final XOR
// (CRC-8/SMBUS). A Length of 0 or less gives 0.
std::uint8_t CalcCRC8(const std::uint8_t* Data, std::int32_t Length);
