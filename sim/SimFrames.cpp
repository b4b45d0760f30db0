/*
 * Parses request frames byte by byte and builds reply frames with an 8-bit checksum.
 */
#include "SimFrames.h"

namespace sim {

// CRC-8 with polynomial 0x07, a zero start value and no reflection, most significant bit first.
// For the single byte 0x01, the value shifts up to 0x80 after seven steps and becomes 0x07 on the
// eighth.
std::uint8_t Crc8(const std::uint8_t* data, std::size_t length) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

std::optional<Request> RequestReader::Feed(std::uint8_t byte) {
    switch (stage_) {
    case Stage::Start:
        // Bytes before a start byte are dropped, so the reader skips stray bytes between frames.
        if (byte == kFrameStart) {
            current_ = Request{};
            current_.raw.push_back(byte);
            stage_ = Stage::Command;
        }
        return std::nullopt;
    case Stage::Command:
        current_.command = byte;
        current_.raw.push_back(byte);
        stage_ = Stage::Length;
        return std::nullopt;
    case Stage::Length:
        length_ = byte;
        current_.raw.push_back(byte);
        // A zero length byte goes straight to the end byte.
        stage_ = length_ == 0 ? Stage::End : Stage::Payload;
        return std::nullopt;
    case Stage::Payload:
        current_.payload.push_back(byte);
        current_.raw.push_back(byte);
        if (current_.payload.size() == length_)
            stage_ = Stage::End;
        return std::nullopt;
    case Stage::End:
        current_.raw.push_back(byte);
        // The frame is returned whatever its end byte is; Board::Handle answers a wrong one with a
        // bad-frame status.
        current_.endByteOk = byte == kRequestEnd;
        stage_ = Stage::Start;
        return std::move(current_);
    }
    return std::nullopt;
}

Bytes BuildReply(std::uint8_t identifier, std::uint8_t status, const Bytes& data) {
    Bytes frame;
    frame.reserve(data.size() + 5);
    frame.push_back(kFrameStart);
    frame.push_back(identifier);
    frame.push_back(status);
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    for (const std::uint8_t byte : data)
        frame.push_back(byte);
    // The checksum covers identifier, status, length and data but not the start byte; a reply is
    // always the data size plus 5 bytes.
    frame.push_back(Crc8(frame.data() + 1, frame.size() - 1));
    return frame;
}

} // namespace sim
