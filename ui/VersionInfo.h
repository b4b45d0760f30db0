#pragma once
// The program's version resource: on Linux it comes from the build (the project version and the
// product strings), not from the executable file.

#include <cstdint>
#include <string>

class TTextPane;

// The product version "major.minor.patch".
std::string GetWindowsProductVersion();
std::string GetAppVersionStr();
// The three numbers of the product version; a part that is not a number counts as 0.
void GetAppVersion(std::uint16_t& MajorVersion, std::uint16_t& MinorVersion,
                   std::uint16_t& PatchVersion);
void ParseVersion(const std::string& text, std::uint16_t& major, std::uint16_t& minor,
                  std::uint16_t& patch);
// Firmware against application version: -4 majors differ, -3 minors differ, 1 patches differ,
// 0 all equal, each with its diagnosis text. Negative: they do not fit together.
std::int32_t CompareVersions(std::uint16_t AppMajor, std::uint16_t AppMinor, std::uint16_t AppPatch,
                             std::uint16_t FirmMajor, std::uint16_t FirmMinor,
                             std::uint16_t FirmPatch, std::string& DiagnosisStr);
// Lists the version resource's strings into the pane, one "Key name: value" line each.
void ReadVersionInfo(TTextPane& memo);
