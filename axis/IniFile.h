#pragma once
// A settings file of sections and keys. Opening reads the whole file (a missing one is empty);
// reads and writes work on memory; UpdateFile replaces the file atomically. Sections and keys
// keep their order, new ones go to the end, a written key is replaced in place, and keys
// nobody reads survive. Section and key names match without regard to case.
// Value encodings: IniValueCodec.h.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

// A settings file that exists but could not be read as it stands (TIniFile::LoadProblem).
class ESettingsFileError : public std::runtime_error {
public:
    explicit ESettingsFileError(const std::string& message) : std::runtime_error(message) {}
};

// A settings file beyond this is damaged: a real one holds a few kilobytes, and a runaway one
// must not cost the panel its memory and start-up time, nor be saved back whole.
inline constexpr std::size_t cMaxSettingsFileBytes = 1024 * 1024;

class TIniFile {
public:
    // decimalSeparator: the locale's, used for writing floats and accepted when reading them.
    explicit TIniFile(std::string FileName, char decimalSeparator = '.');
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return FFileName; }
    // Why the file that exists could not be read as it stands: unreadable, larger than
    // cMaxSettingsFileBytes, or holding bytes no settings file has (NUL) or a section line
    // without "]" (a UTF-8 signature before it does not hide it). What could be read is loaded;
    // the first UpdateFile keeps a copy of the file beside it before replacing it. A missing
    // file is no problem.
    const std::optional<std::string>& LoadProblem() const { return FLoadProblem; }

    std::string ReadString(const std::string& Section, const std::string& Ident,
                           const std::string& Default) const;
    std::int32_t ReadInteger(const std::string& Section, const std::string& Ident,
                             std::int32_t Default) const;
    std::int64_t ReadInt64(const std::string& Section, const std::string& Ident,
                           std::int64_t Default) const;
    bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
    double ReadFloat(const std::string& Section, const std::string& Ident, double Default) const;

    void WriteString(const std::string& Section, const std::string& Ident,
                     const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);
    void WriteInt64(const std::string& Section, const std::string& Ident, std::int64_t Value);
    void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
    void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

    // The whole file as it would be saved.
    std::string Text() const;
    // Writes the file; EFileWriteError naming it when refused, the old file then stays.
    void UpdateFile() const;

private:
    const char* Raw(const std::string& Section, const std::string& Ident) const;

    struct TStore;
    std::string FFileName;
    char FDecimalSeparator;
    std::unique_ptr<TStore> FStore;
    std::optional<std::string> FLoadProblem;
};
