/*
 * Measures one spindle turn as the distance between two raw encoder positions and derives
 * transmissions that give that many increments per revolution. CalibrateOneTurn first checks the
 * turn and then tests the current transmission. It then fits a gear ratio to the current encoder
 * and an encoder to the current gear ratio, and keeps each only when Acceptable allows it.
 */
#include "OneTurnCalibration.h"

#include <limits>
#include <numeric>
#include <stdexcept>

namespace {

constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();

// What the transmission page would take: gear values 1 .. cMaxGearTeeth, an encoder of
// 1 .. cMaxEncoderResolution increments, resolution × numerator within 32 bits.
bool Acceptable(std::uint64_t resolution, std::uint64_t numerator, std::uint64_t denominator) {
    // The bounds are tested before the product, so short-circuiting limits resolution × numerator
    // to 10^6 × 10^5, and it cannot overflow 64 bits.
    return resolution >= 1 && resolution <= cMaxEncoderResolution && numerator >= 1 &&
           numerator <= cMaxGearTeeth && denominator >= 1 && denominator <= cMaxGearTeeth &&
           resolution * numerator <= kMax32;
}

std::uint64_t Distance(std::int64_t a, std::int64_t b) {
    // in unsigned arithmetic: the difference of any two 64-bit positions fits
    const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
    return a > b ? ua - ub : ub - ua;
}

} // namespace

TCalibration CalibrateOneTurn(std::int64_t startIncrements, std::int64_t endIncrements,
                              const TTransmission& current) {
    const std::uint64_t turn = Distance(startIncrements, endIncrements);
    if (turn == 0)
        throw std::invalid_argument("No turn between the marks");
    if (turn > kMax32)
        throw std::invalid_argument("One turn of more than 4294967295 increments");

    TCalibration c;
    c.IncrPerRot = turn;
    const std::uint64_t res = current.EncoderResolution;
    const std::uint64_t num = current.Numerator, den = current.Denominator;
    // Cross-multiplied, so no division is needed: 7200 × 1 against a turn of 7200 × 1 matches.
    // Both products fit 64 bits because every factor is below 2^32.
    if (den != 0 && res * num == turn * den) {
        c.MatchesCurrent = true;
        return c;
    }
    if (res >= 1) {
        // Dividing by the gcd gives turn/res in lowest terms: a turn of 160000 with a
        // 4000-increment encoder gives 40:1.
        const std::uint64_t g = std::gcd(turn, res);
        if (Acceptable(res, turn / g, res / g))
            c.KeepEncoder = TTransmissionProposal{static_cast<std::uint32_t>(res),
                                                  static_cast<std::uint32_t>(turn / g),
                                                  static_cast<std::uint32_t>(res / g)};
    }
    // Only an exact quotient gives a whole-increment encoder: a turn of 14400 with gear 1:2 needs
    // 14400 × 2 / 1 = 28800 increments.
    if (num >= 1 && (turn * den) % num == 0 && Acceptable(turn * den / num, num, den))
        c.KeepGear =
            TTransmissionProposal{static_cast<std::uint32_t>(turn * den / num),
                                  static_cast<std::uint32_t>(num), static_cast<std::uint32_t>(den)};
    // An identical pair is offered only once, as KeepEncoder.
    if (c.KeepGear && c.KeepEncoder && *c.KeepGear == *c.KeepEncoder)
        c.KeepGear.reset();
    return c;
}

std::string DescribeProposal(const TTransmissionProposal& proposal) {
    return std::to_string(proposal.EncoderResolution) + " increments \u00d7 " +
           std::to_string(proposal.Numerator) + ":" + std::to_string(proposal.Denominator);
}
