#pragma once
// The board's side of the framing: it reads request frames
//   "$" command DataLen payload[DataLen] 0xEF
// from a byte stream and answers with reply frames
//   "$" identifier status DataLen data[DataLen] CRC-8(identifier .. last data byte)
// The identifier echoes the command code.

#include "SimBytes.h"

#include <cstdint>
#include <optional>

namespace sim {

inline constexpr std::uint8_t kFrameStart = 0x24;
inline constexpr std::uint8_t kRequestEnd = 0xEF;

// CRC-8/SMBUS: polynomial 0x07, initial 0, MSB first, no reflection, no final XOR.
std::uint8_t Crc8(const std::uint8_t* data, std::size_t length);

struct Request {
    std::uint8_t command = 0;
    Bytes payload;
    bool endByteOk = true; // false: the byte after the payload was not 0xEF
    Bytes raw;             // the frame as received, start byte included
};

// Collects request frames from arbitrary chunks. Bytes before a start byte are skipped.
class RequestReader {
public:
    // Feeds one byte; returns a request when it completes one.
    std::optional<Request> Feed(std::uint8_t byte);

private:
    enum class Stage { Start, Command, Length, Payload, End };
    Stage stage_ = Stage::Start;
    Request current_;
    std::size_t length_ = 0;
};

Bytes BuildReply(std::uint8_t identifier, std::uint8_t status, const Bytes& data);

} // namespace sim
