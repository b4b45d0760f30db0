#include "IniFile.h"

#include "AtomicFile.h"
#include "IniValueCodec.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* cUtf8Signature = "\xEF\xBB\xBF";
} // namespace

struct TIniFile::TStore {
    CSimpleIniA ini{/*a_bIsUtf8=*/true, /*a_bMultiKey=*/false, /*a_bMultiLine=*/false};
};

namespace {

// 0 or the errno of the failure; a folder in the file's place is unreadable too. Reads at most
// `limit` bytes; `whole` tells whether that was the whole file.
int ReadFileBytes(const std::string& path, std::size_t limit, std::string& content, bool& whole) {
    whole = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    char buffer[65536];
    for (;;) {
        const std::size_t wanted = std::min(sizeof buffer, limit + 1 - content.size());
        const ssize_t n = ::read(fd, buffer, wanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (n == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > limit) {
            // Far beyond any real settings file: what fits, up to its last whole line.
            whole = false;
            const std::size_t lastLine = content.rfind('\n', limit - 1);
            content.resize(lastLine == std::string::npos ? 0 : lastLine + 1);
            break;
        }
    }
    ::close(fd);
    return 0;
}

// Takes out UTF-8 signatures that begin a line (after its blanks).
void RemoveSignaturesAtLineStarts(std::string& content) {
    const std::string_view signature(cUtf8Signature);
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t at = start;
        while (at < content.size() && (content[at] == ' ' || content[at] == '\t'))
            ++at;
        while (std::string_view(content).substr(at, signature.size()) == signature)
            content.erase(at, signature.size());
        const std::size_t end = content.find('\n', at);
        start = end == std::string::npos ? content.size() : end + 1;
    }
}

// Takes out lines that open a section without closing it; true when there were any.
bool RemoveUnclosedSectionLines(std::string& content) {
    std::string kept;
    kept.reserve(content.size());
    bool unclosed = false;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        const std::string_view line(content.data() + start, end - start);
        const std::size_t first = line.find_first_not_of(" \t");
        const bool opensSection = first != std::string_view::npos && line[first] == '[';
        if (opensSection && line.find(']', first) == std::string_view::npos)
            unclosed = true;
        else
            kept.append(line);
        start = end;
    }
    if (unclosed)
        content.swap(kept);
    return unclosed;
}

// Takes out what the INI reader cannot keep stable: NUL bytes (it stops reading at the first)
// and lines that open a section without closing it (it would take the following lines into the
// section's name, one more on every save). Returns what was found, empty for a sound file.
std::string Sanitize(std::string& content) {
    // Line ends as Windows or old Mac editors write them are no damage; the reader takes a
    // lone CR as a line end too, so the checks below must see the lines it sees.
    std::string lines;
    lines.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] != '\r')
            lines += content[i];
        else if (i + 1 >= content.size() || content[i + 1] != '\n')
            lines += '\n';
    }
    content.swap(lines);
    std::string found;
    const std::size_t nuls =
        static_cast<std::size_t>(std::count(content.begin(), content.end(), '\0'));
    if (nuls > 0) {
        content.erase(std::remove(content.begin(), content.end(), '\0'), content.end());
        found = "NUL bytes";
    }
    // The reader skips a UTF-8 signature at the very start, and a key behind one elsewhere
    // would be written back at the start of a line, where the next load might skip it too and
    // find a section line. A signature has no place at the start of a line: it goes.
    RemoveSignaturesAtLineStarts(content);
    if (RemoveUnclosedSectionLines(content)) {
        found += found.empty() ? "" : ", ";
        found += "a section line without \"]\"";
    }
    return found;
}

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

TIniFile::TIniFile(std::string FileName, char decimalSeparator)
    : FFileName(std::move(FileName)), FDecimalSeparator(decimalSeparator),
      FStore(std::make_unique<TStore>()) {
    FStore->ini.SetSpaces(false); // key=value, as other INI writers do
    std::string content;
    bool whole = true;
    const int error = ReadFileBytes(FFileName, cMaxSettingsFileBytes, content, whole);
    if (error == ENOENT)
        return; // a missing file is the quiet first start
    if (error != 0) {
        FLoadProblem = "Cannot read file " + FFileName + ": " + std::strerror(error);
        return;
    }
    std::string damage = Sanitize(content);
    if (!whole)
        damage = "larger than 1 MiB, only its beginning was read" +
                 (damage.empty() ? std::string() : ", " + damage);
    if (!damage.empty())
        FLoadProblem = "The file " + FFileName + " is damaged (" + damage + ")";
    FStore->ini.LoadData(content);
    // "[]" names the keys before the first section; without keys it would be saved as blank
    // lines once and vanish on the next load.
    if (FStore->ini.GetSectionSize("") == 0)
        FStore->ini.Delete("", nullptr, true);
    // The reader attaches comments by where they stand (the file's head, a section, a key), and
    // a save can move one from one place to the other. Reading our own rendering once more
    // settles that now, so that saving never changes a file that nobody changed.
    std::string settled;
    FStore->ini.Save(settled);
    FStore->ini.Reset();
    FStore->ini.LoadData(settled);
}

TIniFile::~TIniFile() = default;

const char* TIniFile::Raw(const std::string& Section, const std::string& Ident) const {
    return FStore->ini.GetValue(Section.c_str(), Ident.c_str(), nullptr);
}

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
    if (FLoadProblem && std::filesystem::exists(FFileName))
        KeepDamagedCopy(FFileName); // what the operator had stays recoverable by hand
    WriteFileAtomically(FFileName, Text());
}
