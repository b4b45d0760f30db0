#pragma once
// One-turn calibration: the operator marks the spindle, turns it exactly one revolution back to
// the mark (either way) and the raw increments between the two marks are the increments per
// spindle revolution. From them the transmissions that give it: the current one when it does,
// else the current encoder with the gear ratio that fits, and the current gear ratio with the
// encoder that fits when there is one in whole increments.

#include "Transmission.h"

#include <cstdint>
#include <optional>
#include <string>

struct TTransmissionProposal {
    std::uint32_t EncoderResolution = 0;
    std::uint32_t Numerator = 0, Denominator = 0; // in lowest terms where they were computed
    bool operator==(const TTransmissionProposal&) const = default;
};

struct TCalibration {
    std::uint64_t IncrPerRot = 0;
    bool MatchesCurrent = false;                      // the current transmission gives it
    std::optional<TTransmissionProposal> KeepEncoder; // current encoder, fitted gear ratio
    std::optional<TTransmissionProposal> KeepGear;    // current gear ratio, fitted encoder
};

// The calibration from the raw increments at the two marks. Fails with std::invalid_argument
// ("No turn between the marks") when they are equal, or when the turn is beyond what the
// transmission can hold in 32 bits ("One turn of more than 4294967295 increments").
TCalibration CalibrateOneTurn(std::int64_t startIncrements, std::int64_t endIncrements,
                              const TTransmission& current);

// "160000 increments per revolution", "4000 × 40:1" and the like, for the page.
std::string DescribeProposal(const TTransmissionProposal& proposal);
