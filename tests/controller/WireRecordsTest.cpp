/*
 * Checks the CRC-8 routine and the functions that turn the controller's byte records into
 * structures and back. Multi-byte fields are read and written low byte first, as the UID and boot
 * header cases show. The parameter record is checked both ways on a default set and on a 64-byte
 * ramp, so every byte must land in its own field and come back unchanged. The controller
 * information and device information decoders are checked for field positions, sign extension and
 * text handling.
 */
#include "WireRecords.h"
#include "AxisParams.h"
#include "Crc8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cases: the standard "123456789" check string, the header 02 00 00 that ends the transport tests'
// status-only reply with 0xD6, and lengths of 0 and -1, which both give 0.
TEST(Crc8, KnownAnswers) {
    const std::string check = "123456789";
    EXPECT_EQ(CalcCRC8(reinterpret_cast<const std::uint8_t*>(check.data()), 9), 0xF4);
    const TBytes header{0x02, 0x00, 0x00};
    EXPECT_EQ(CalcCRC8(header.data(), 3), 0xD6);
    EXPECT_EQ(CalcCRC8(header.data(), 0), 0);
    EXPECT_EQ(CalcCRC8(header.data(), -1), 0);
}

// The default parameter set, written out by hand from the record's layout.
const TBytes kDefaultParamsRec{0xAC, 0x0D, 0, 0,  0xA0, 0x0F, 0, 0, // tone frequencies 3500, 4000
                               0x58, 0x1B, 0, 0,  0xF4, 0x01, 0, 0, // level 0: 7000, 500
                               0xDC, 0x05, 0, 0,  0xDC, 0x05, 0, 0, // level 1: 1500, 1500
                               0x2C, 0x01, 0, 0,  0xB8, 0x0B, 0, 0, // level 2: 300, 3000
                               0x01, 0,    0, 0,  0x01, 0,    0, 0, 0x20, 0x1C, 0, 0, // 1 / 1, 7200
                               1,    0,    2, 0,  3,    0,    4, 0, 5,    0,    6, 0, 8,
                               0,    12,   0, 24, 0,    100,  0};

// A default TAxisParams must encode to the hand-written record of 64 bytes: five rows of 44 bytes
// in all, then ten 2-byte dividers.
TEST(WireRecords, ParameterSetToRecordAndBack) {
    TAxisParams params;
    EXPECT_EQ(EncodeParamsRec(AxisParamsToRec(params)), kDefaultParamsRec);

    TBytes wire(64);
    for (int i = 0; i < 64; ++i)
        wire[i] = static_cast<std::uint8_t>(0x80 + i);
    TAxisParams target;
    // R0x, ViewMode and a W0x entry are set beforehand to show that decoding a record leaves them
    // alone.
    target.R0x = 77;
    target.ViewMode = vmDIVIDER;
    target.W0xList[1]->SetIntValue(5);
    SetAxisParamRec(DecodeParamsRec(wire.data()), target);
    EXPECT_EQ(target.PositionMonitor->ToneFrequencyLeft, 0x83828180u);
    // Cast because this field is signed and 0x8B8A8988 lies beyond the range of int32.
    EXPECT_EQ(target.PositionMonitor->WarnLevel[0].Frequency,
              static_cast<std::int32_t>(0x8B8A8988u));
    EXPECT_EQ(target.PositionMonitor->WarnLevel[2].Deviation, 0x9F9E9D9Cu);
    EXPECT_EQ(target.Transmission->Numerator, 0xA3A2A1A0u);
    EXPECT_EQ(target.Transmission->EncoderResolution, 0xABAAA9A8u);
    EXPECT_EQ(target.mGetDivider(0), 0xADAC);
    EXPECT_EQ(target.mGetDivider(9), 0xBFBE);
    EXPECT_EQ(EncodeParamsRec(AxisParamsToRec(target)), wire) << "bit for bit both ways";
    EXPECT_EQ(target.R0x, 77) << "not part of the record";
    EXPECT_EQ(target.ViewMode, vmDIVIDER);
    EXPECT_EQ(target.W0xList[1]->IntValue(), 5);
}

TEST(WireRecords, ControllerInfo) {
    // The layout is three 14-byte axis entries from offset 0 and the controller flags at byte 42.
    // Axis 1's entry at offset 14 has an 8-byte position FE FF .. FF, which is -2, then the
    // divider 24, flags 0x48, index 9, and a 2-byte speed 9C FF, which is -100.
    TBytes data(43, 0);
    const TBytes axis1{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 24, 0, 0x48, 9, 0x9C, 0xFF};
    std::copy(axis1.begin(), axis1.end(), data.begin() + 14);
    data[42] = 0x5A;
    const TControllerInfoRec rec = DecodeControllerInfoRec(data.data());
    EXPECT_EQ(rec.DROInfo[1].CurrentEncoderPosition, -2);
    EXPECT_EQ(rec.DROInfo[1].CurrentDivider, 24);
    EXPECT_EQ(rec.DROInfo[1].Flags, 0x48);
    EXPECT_EQ(rec.DROInfo[1].CurrentDividerIndex, 9);
    EXPECT_EQ(rec.DROInfo[1].Velocity, -100);
    // Axis 0 is left all zeros, so its divider decodes to 0.
    EXPECT_EQ(rec.DROInfo[0].CurrentDivider, 0);
    EXPECT_EQ(rec.Flags, 0x5A);
}

TEST(WireRecords, DeviceInformationTextIsLatin1) {
    // The record holds six number bytes, a 22-character date with no terminator, and an 11-byte
    // name that ends at its first 0, 39 bytes in all. The name's byte 0xE9 is read as Latin-1 and
    // stored as UTF-8 C3 A9.
    TBytes data{1, 2, 0, 3, 4, 3};
    for (int i = 0; i < 22; ++i)
        data.push_back(static_cast<std::uint8_t>('A' + i)); // no terminator
    const TBytes name{'D', 'R', 'O', 0xE9, 0, 'x', 'x', 'x', 'x', 'x', 'x'};
    data.insert(data.end(), name.begin(), name.end());
    const TDeviceInfo dc = DecodeDeviceContextInfo(data.data());
    EXPECT_EQ(dc.CompilationDate, "ABCDEFGHIJKLMNOPQRSTUV");
    EXPECT_EQ(dc.FirmwareName, "DRO\xC3\xA9");
    EXPECT_EQ(dc.HardwareMinorVersion, 2);
    EXPECT_EQ(dc.FirmwarePatchVersion, 4);
    EXPECT_EQ(dc.AxisCount, 3);
}

TEST(WireRecords, SmallRecords) {
    // A transmission record is three 32-bit fields, low byte first, so 4000 becomes A0 0F 00 00.
    EXPECT_EQ(EncodeTransmissionRec({1, 2, 4000}),
              (TBytes{0x01, 0, 0, 0, 0x02, 0, 0, 0, 0xA0, 0x0F, 0, 0}));
    const TBytes uid{0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0xCC, 0xBB, 0xAA, 0x99};
    // Each of the three UID words is read low byte first.
    EXPECT_EQ(DecodeUID(uid.data()).ID,
              (std::array<std::uint32_t, 3>{0x11223344, 0x55667788, 0x99AABBCC}));
    TBootCommand boot;
    boot.Command = 0x01;
    boot.DataLength = 0x0203;
    boot.UnlockSequence = 0x0405;
    boot.Address = 0x06070809;
    // The boot header is a 1-byte command followed by 16-bit, 16-bit and 32-bit fields, each low
    // byte first.
    EXPECT_EQ(EncodeBootCommandHeader(boot),
              (TBytes{0x01, 0x03, 0x02, 0x05, 0x04, 0x09, 0x08, 0x07, 0x06}));
}

} // namespace
