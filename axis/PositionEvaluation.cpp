#include "PositionEvaluation.h"

#include "AxisErrors.h"
#include "DROAxis.h"
#include "Rounding.h"

#include <cmath>

namespace {

constexpr double kExactDoubleLimit = 9007199254740992.0; // 2^53
constexpr double kInt32Max = 2147483647.0;

std::uint64_t FloorMod(std::int64_t value, std::uint32_t modulus) {
    const std::int64_t m = modulus;
    const std::int64_t r = value % m;
    return static_cast<std::uint64_t>(r < 0 ? r + m : r);
}

// The angle of P - W computed exactly in integers: frac((P - W) x Denominator / product)
// x 360. Used where the whole revolutions no longer fit the 32-bit count or the difference no
// longer fits a double, so that huge positions still give an angle within one revolution.
double ExactAngle(std::int64_t p, std::int64_t w, const TTransmission& transmission) {
    const std::uint32_t product = transmission.WrappedProduct();
    const std::uint64_t pm = FloorMod(p, product);
    const std::uint64_t wm = FloorMod(w, product);
    const std::uint64_t d = pm >= wm ? pm - wm : pm + product - wm;
    const std::uint64_t rem = (d * (transmission.Denominator % product)) % product;
    return static_cast<double>(rem) / static_cast<double>(product) * 360.0;
}

// The unshifted angle of the encoder position relative to the current work piece.
double UnshiftedAngle(const TDROAxis& axis, double incrPerRot) {
    if (incrPerRot == 0.0)
        throw EZeroDivide();
    const std::int64_t p = axis.mGetCurrentEncoderPosition();
    const std::int64_t w = axis.Params().CurrentW0x->IntValue();
    std::int64_t d = 0;
    if (!__builtin_sub_overflow(p, w, &d) &&
        std::fabs(static_cast<double>(d)) <= kExactDoubleLimit) {
        const double count = std::trunc(static_cast<double>(d) / incrPerRot);
        if (std::fabs(count) <= kInt32Max) {
            const double dezi = count * incrPerRot;
            double phi = (static_cast<double>(d) - dezi) / incrPerRot * 360.0;
            if (phi < 0.0)
                phi += 360.0;
            return phi;
        }
    }
    return ExactAngle(p, w, *axis.Params().Transmission);
}

std::uint8_t PositionClass(double deltaPhi, const TPositionMonitor& monitor) {
    if (deltaPhi < monitor.WarnLevel[0].Deviation / 1000.0)
        return flPOS_OK;
    if (deltaPhi <= monitor.WarnLevel[1].Deviation / 1000.0)
        return flPOS_FINE;
    return flPOS_ROUGH;
}

} // namespace

TPositionEvaluation EvaluateAxisPosition(TDROAxis& axis) {
    TPositionEvaluation r;
    const TAxisParams& params = axis.Params();
    r.IncrPerSpindleRot = params.Transmission->IncrPerRot();

    double phi = UnshiftedAngle(axis, r.IncrPerSpindleRot);
    axis.DROInfo().mSetCurrentPos(phi);
    phi -= params.mGetShift();
    if (phi < 0.0)
        phi += 360.0;
    r.PhiCurrent = phi;

    const std::uint16_t divider = axis.mGetCurrentDivider();
    if (divider == 0)
        throw EZeroDivide();
    r.PhiDiv = 360.0 / divider;
    r.PosIndex = RoundToInt32(r.PhiCurrent / r.PhiDiv, "Divider position");
    r.Deviation = r.PhiCurrent - r.PosIndex * r.PhiDiv;
    r.DeltaPhi = std::fabs(r.Deviation);

    const std::uint8_t others = axis.mGetFlags() & static_cast<std::uint8_t>(~flPOS_CLASS_MASK);
    axis.mSetFlags(others | PositionClass(r.DeltaPhi, *params.PositionMonitor));

    r.DividerPosition = divider * (r.PhiCurrent / 360.0);
    return r;
}
