#include "IniFile.h"

#include "AtomicFile.h"
#include "IniValueCodec.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <fstream>
#include <sstream>
#include <string_view>

struct TIniFile::TStore {
    CSimpleIniA ini{/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

TIniFile::TIniFile(std::string FileName, char decimalSeparator)
    : FFileName(std::move(FileName)), FDecimalSeparator(decimalSeparator),
      FStore(std::make_unique<TStore>()) {
    FStore->ini.SetSpaces(false); // key=value, as other INI writers do
    std::ifstream in(FFileName, std::ios::binary);
    if (!in)
        return; // a missing file reads as empty
    std::ostringstream content;
    content << in.rdbuf();
    FStore->ini.LoadData(content.str());
}

TIniFile::~TIniFile() = default;

const char* TIniFile::Raw(const std::string& Section, const std::string& Ident) const {
    return FStore->ini.GetValue(Section.c_str(), Ident.c_str(), nullptr);
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// The file's reader trims blanks around a value, so text with outer blanks is kept between
// double quotes (as other INI readers expect), and so is text that itself looks quoted.
std::string QuoteIfNeeded(std::string text) {
    if (text.empty() || !(IsBlank(text.front()) || IsBlank(text.back()) || IsQuoted(text)))
        return text;
    return '"' + text + '"';
}

} // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
    const char* raw = Raw(Section, Ident);
    if (!raw || !IsValidUtf8(raw))
        return Default;
    const std::string_view text(raw);
    return std::string(IsQuoted(text) ? text.substr(1, text.size() - 2) : text);
}

std::int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident,
                                   std::int32_t Default) const {
    const char* raw = Raw(Section, Ident);
    return raw ? ParseIniInteger(raw).value_or(Default) : Default;
}

std::int64_t TIniFile::ReadInt64(const std::string& Section, const std::string& Ident,
                                 std::int64_t Default) const {
    const char* raw = Raw(Section, Ident);
    return raw ? ParseIniInt64(raw).value_or(Default) : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
    const char* raw = Raw(Section, Ident);
    return raw ? ParseIniBool(raw).value_or(Default) : Default;
}

double TIniFile::ReadFloat(const std::string& Section, const std::string& Ident,
                           double Default) const {
    const char* raw = Raw(Section, Ident);
    return raw ? ParseIniFloat(raw, FDecimalSeparator).value_or(Default) : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
    // A line break would end the value and start new keys or sections of the file.
    std::string oneLine = Value;
    for (char& c : oneLine)
        if (c == '\n' || c == '\r')
            c = ' ';
    FStore->ini.SetValue(Section.c_str(), Ident.c_str(), QuoteIfNeeded(oneLine).c_str());
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident,
                            std::int32_t Value) {
    WriteString(Section, Ident, FormatIniInteger(Value));
}

void TIniFile::WriteInt64(const std::string& Section, const std::string& Ident,
                          std::int64_t Value) {
    WriteString(Section, Ident, FormatIniInt64(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
    WriteString(Section, Ident, FormatIniBool(Value));
}

void TIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
    WriteString(Section, Ident, FormatIniFloat(Value, FDecimalSeparator));
}

std::string TIniFile::Text() const {
    std::string text;
    FStore->ini.Save(text);
    return text;
}

void TIniFile::UpdateFile() const {
    WriteFileAtomically(FFileName, Text());
}
