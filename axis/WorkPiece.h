#pragma once
// One work-piece zero point: an offset from machine zero, kept both in axis units and in
// encoder increments. The increments are what the position arithmetic subtracts.

#include "AxisConstants.h"

#include <cstdint>
#include <string>

class TIniFile;

class TWorkPiece {
public:
    TWorkPiece(std::string AName, double AValue, std::uint8_t AID);

    const std::string& Name() const { return FName; }
    void SetName(std::string name) { FName = std::move(name); }

    double Value() const { return FValue; }
    // Stores the value only; IntValue is not recomputed (see CalcIncrementValue).
    void FSetValue(double value) { FValue = value; }

    std::int64_t IntValue() const { return FIntValue; }
    void SetIntValue(std::int64_t value) { FIntValue = value; }

    // 0..3 = work piece W0..W3 of the same axis, cWP_R0ID, cWP_M0ID.
    std::uint8_t ReferenceID() const { return FReferenceID; }
    void SetReferenceID(std::uint8_t id) { FReferenceID = id; }

    std::int32_t CurrentID() const { return FID; }

    // IntValue := Round(Value x Resolution), halves to even; Resolution in increments per unit.
    void CalcIncrementValue(double Resolution);
    // Value := IntValue / Resolution; "Resolution = 0" when |Resolution| < 1e-11.
    void CalcRealValue(double Resolution);

    // Section AxisName + ".W" + CurrentID of the controller settings file; both return 0.
    int SaveSettings(TIniFile& ini, const std::string& AxisName) const;
    int LoadSettings(const TIniFile& ini, const std::string& AxisName);

private:
    std::string FName;
    double FValue = 0.0;
    std::int64_t FIntValue = 0;
    std::uint8_t FReferenceID = cWP_M0ID;
    std::int32_t FID = 0;
};
