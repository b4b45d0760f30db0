/*
 * Turns the wire records into byte vectors and back, one field at a time at fixed offsets, so each
 * decoder needs its full record size in the input. Encoders append fields in declaration order
 * through the Put helpers; decoders read from a raw pointer with the Read helpers. The last two
 * functions copy between an axis's parameter objects and its wire record.
 */
#include "WireRecords.h"

#include "AxisParams.h"
#include "ByteOrder.h"

namespace {

// Bytes up to the first 0, at most `size`, each byte the ISO 8859-1 character of that code.
std::string Latin1Field(const std::uint8_t* bytes, int size) {
    std::string text;
    // Stops at the first 0 or after size bytes, so a field that fills its whole width has no
    // terminator.
    for (int i = 0; i < size && bytes[i] != 0; ++i) {
        const std::uint8_t b = bytes[i];
        if (b < 0x80) {
            text += static_cast<char>(b);
        } else {
            text += static_cast<char>(0xC0 | (b >> 6));
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

} // namespace

TBytes EncodeTransmissionRec(const TDROTransmissionParamsRec& rec) {
    TBytes out;
    PutU32(out, rec.Numerator);
    PutU32(out, rec.Denominator);
    PutU32(out, rec.EncoderResolution);
    return out;
}

TBytes EncodeParamsRec(const TDROParamsRec& rec) {
    // Appends 8 bytes of tones, 3 × 8 of warn levels, 12 of transmission and 10 × 2 of dividers,
    // 64 bytes in all, matching cPARAMS_REC_SIZE.
    TBytes out;
    PutU32(out, rec.PositionMonitor.ToneFrequencyLeft);
    PutU32(out, rec.PositionMonitor.ToneFrequencyRight);
    for (const TWireWarnLevel& level : rec.PositionMonitor.WarnLevel) {
        PutI32(out, level.Frequency);
        PutU32(out, level.Deviation);
    }
    const TBytes transmission = EncodeTransmissionRec(rec.Transmission);
    out.insert(out.end(), transmission.begin(), transmission.end());
    for (const std::uint16_t divider : rec.DividerAry)
        PutU16(out, divider);
    return out;
}

TDROParamsRec DecodeParamsRec(const std::uint8_t* in) {
    TDROParamsRec rec;
    rec.PositionMonitor.ToneFrequencyLeft = ReadU32(in + 0);
    rec.PositionMonitor.ToneFrequencyRight = ReadU32(in + 4);
    for (int i = 0; i < 3; ++i) {
        // Warn level i sits at 8 + 8i, so level 2 has its frequency at 24 and its deviation at 28,
        // ending just before the transmission at 32.
        rec.PositionMonitor.WarnLevel[i].Frequency = ReadI32(in + 8 + 8 * i);
        rec.PositionMonitor.WarnLevel[i].Deviation = ReadU32(in + 12 + 8 * i);
    }
    rec.Transmission.Numerator = ReadU32(in + 32);
    rec.Transmission.Denominator = ReadU32(in + 36);
    rec.Transmission.EncoderResolution = ReadU32(in + 40);
    // Dividers fill bytes 44 to 63, the last of the 64.
    for (int i = 0; i < 10; ++i)
        rec.DividerAry[i] = ReadU16(in + 44 + 2 * i);
    return rec;
}

TControllerInfoRec DecodeControllerInfoRec(const std::uint8_t* in) {
    TControllerInfoRec rec;
    for (int axis = 0; axis < 3; ++axis) {
        // Each axis takes 14 bytes: axis 2 starts at 28 and its velocity ends at 41, leaving byte
        // 42 for the controller's own flags, 43 bytes in all.
        const std::uint8_t* r = in + 14 * axis;
        TDROInfoRec& info = rec.DROInfo[axis];
        info.CurrentEncoderPosition = ReadI64(r + 0);
        info.CurrentDivider = ReadU16(r + 8);
        info.Flags = r[10];
        info.CurrentDividerIndex = r[11];
        info.Velocity = ReadI16(r + 12);
    }
    rec.Flags = in[42];
    return rec;
}

TDeviceInfo DecodeDeviceContextInfo(const std::uint8_t* in) {
    TDeviceInfo dc;
    dc.HardwareMajorVersion = in[0];
    dc.HardwareMinorVersion = in[1];
    dc.FirmwareMajorVersion = in[2];
    dc.FirmwareMinorVersion = in[3];
    dc.FirmwarePatchVersion = in[4];
    dc.AxisCount = in[5];
    // The date fills bytes 6 to 27 and the name 28 to 38, which gives the 39-byte wire form.
    dc.CompilationDate = Latin1Field(in + 6, 22);
    dc.FirmwareName = Latin1Field(in + 28, 11);
    return dc;
}

TUID DecodeUID(const std::uint8_t* in) {
    TUID uid;
    for (int i = 0; i < 3; ++i)
        uid.ID[i] = ReadU32(in + 4 * i);
    return uid;
}

TBytes EncodeBootCommandHeader(const TBootCommand& command) {
    // 1 + 2 + 2 + 4 bytes make the 9-byte header; Data is never written.
    TBytes out;
    PutU8(out, command.Command);
    PutU16(out, command.DataLength);
    PutU16(out, command.UnlockSequence);
    PutU32(out, command.Address);
    return out;
}

TDROParamsRec AxisParamsToRec(const TAxisParams& params) {
    TDROParamsRec rec;
    // Both PositionMonitor and Transmission are dereferenced, so the params must have them.
    const TPositionMonitor& monitor = *params.PositionMonitor;
    rec.PositionMonitor.ToneFrequencyLeft = monitor.ToneFrequencyLeft;
    rec.PositionMonitor.ToneFrequencyRight = monitor.ToneFrequencyRight;
    for (int i = 0; i < 3; ++i)
        rec.PositionMonitor.WarnLevel[i] = {monitor.WarnLevel[i].Frequency,
                                            monitor.WarnLevel[i].Deviation};
    rec.Transmission = {params.Transmission->Numerator, params.Transmission->Denominator,
                        params.Transmission->EncoderResolution};
    for (int i = 0; i < 10; ++i)
        rec.DividerAry[i] = params.mGetDivider(i);
    return rec;
}

void SetAxisParamRec(const TDROParamsRec& ControllerRec, TAxisParams& AxisParams) {
    TPositionMonitor& monitor = *AxisParams.PositionMonitor;
    monitor.ToneFrequencyLeft = ControllerRec.PositionMonitor.ToneFrequencyLeft;
    monitor.ToneFrequencyRight = ControllerRec.PositionMonitor.ToneFrequencyRight;
    for (int i = 0; i < 3; ++i) {
        monitor.WarnLevel[i].Frequency = ControllerRec.PositionMonitor.WarnLevel[i].Frequency;
        monitor.WarnLevel[i].Deviation = ControllerRec.PositionMonitor.WarnLevel[i].Deviation;
    }
    AxisParams.Transmission->Numerator = ControllerRec.Transmission.Numerator;
    AxisParams.Transmission->Denominator = ControllerRec.Transmission.Denominator;
    AxisParams.Transmission->EncoderResolution = ControllerRec.Transmission.EncoderResolution;
    // Each of the ten dividers goes through mSetDivider, the counterpart of the mGetDivider reads
    // in AxisParamsToRec.
    for (int i = 0; i < 10; ++i)
        AxisParams.mSetDivider(i, ControllerRec.DividerAry[i]);
}
