/*
 * Supplies version information taken from build-time macros. It returns the product version string
 * and parses it into three 16-bit numbers. It compares an application version against a firmware
 * version, giving a code and a diagnosis text. It lists the version resource's key/value lines
 * into a text pane.
 */
#include "VersionInfo.h"

#include "Panes.h"
#include "Version.h"

#include <charconv>
#include <sstream>
#include <vector>

std::string GetWindowsProductVersion() {
    return DRO_PRODUCT_VERSION;
}

std::string GetAppVersionStr() {
    return GetWindowsProductVersion();
}

void ParseVersion(const std::string& text, std::uint16_t& major, std::uint16_t& minor,
                  std::uint16_t& patch) {
    std::vector<std::uint16_t> numbers;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, '.');) {
        std::uint16_t n = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), n);
        // A part must be all digits and fit 16 bits, else it counts as 0. For example, "3rc", ""
        // and "70000" each give 0.
        numbers.push_back(error == std::errc() && end == part.data() + part.size() ? n : 0);
    }
    numbers.resize(3, 0);
    major = numbers[0];
    minor = numbers[1];
    patch = numbers[2];
}

void GetAppVersion(std::uint16_t& MajorVersion, std::uint16_t& MinorVersion,
                   std::uint16_t& PatchVersion) {
    ParseVersion(GetWindowsProductVersion(), MajorVersion, MinorVersion, PatchVersion);
}

std::int32_t CompareVersions(std::uint16_t AppMajor, std::uint16_t AppMinor, std::uint16_t AppPatch,
                             std::uint16_t FirmMajor, std::uint16_t FirmMinor,
                             std::uint16_t FirmPatch, std::string& DiagnosisStr) {
    // Majors are checked first, so differing majors give -4 whatever the minors.
    if (AppMajor != FirmMajor) {
        DiagnosisStr = "Firmware and App version not compatible ";
        return -4;
    }
    if (AppMinor != FirmMinor) {
        DiagnosisStr = "Firmware and App version compatible but different Features";
        return -3;
    }
    DiagnosisStr = "Firmware and App version compatible";
    // App 1.2.3 against firmware 1.2.4 gives 1 with the "compatible" text; 1.2.3 against 1.2.3
    // gives 0.
    return AppPatch != FirmPatch ? 1 : 0;
}

void ReadVersionInfo(TTextPane& memo) {
    while (memo.LineCount() > 0)
        memo.DeleteLine(0);
    // Keys without a value still get their line; file and product version come from the same
    // macro.
    const std::pair<const char*, const char*> lines[] = {
        {"Company name: ", DRO_COMPANY_NAME},
        {"File description: ", DRO_FILE_DESCRIPTION},
        {"File Version: ", DRO_PRODUCT_VERSION},
        {"Internal Name: ", DRO_INTERNAL_NAME},
        {"Copyright: ", DRO_LEGAL_COPYRIGHT},
        {"Original filename: ", DRO_ORIGINAL_FILENAME},
        {"Product name: ", DRO_PRODUCT_NAME},
        {"Product version: ", DRO_PRODUCT_VERSION},
        {"Comments: ", ""},
        {"Trademarks: ", ""},
        {"privat build: ", ""},
        {"Special build: ", ""},
    };
    for (const auto& [pattern, value] : lines)
        memo.AppendLine(std::string(pattern) + value);
}
