/*
 * Keeps a division run in a one-section settings file and adds lines to a CSV log. LoadDivisionRun
 * returns nothing for a missing file. Otherwise ReadRun checks the axis, the divider, the id, the
 * done ranges and the history in that order, and the first failure gives the reason. A damaged
 * file is copied aside and removed, and the reason goes into the problem text. SaveDivisionRun
 * writes the whole file at once under the same keys that ReadRun reads.
 */
#include "DivisionRunFiles.h"

#include "AtomicFile.h"
#include "IniFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSection = "DivisionRun";

// Run ids are the panel's own ("20261213-140509"); anything else did not come from it and must
// not reach the record's fields.
bool IsRunId(const std::string& id) {
    // Ids longer than 40 characters or with any character outside letters, digits and '-' are
    // refused.
    if (id.empty() || id.size() > 40)
        return false;
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              c == '-'))
            return false;
    return true;
}

// Each entry must parse completely and must be flagged in `done`, or the whole history is refused.
// Empty text gives an empty history.
std::optional<std::vector<std::int32_t>> ParseHistory(const std::string& text,
                                                      const std::vector<bool>& done) {
    std::vector<std::int32_t> history;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        std::int32_t position = -1;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), position);
        if (error != std::errc() || end != item.data() + item.size() || position < 0 ||
            static_cast<std::size_t>(position) >= done.size() ||
            !done[static_cast<std::size_t>(position)])
            return std::nullopt;
        history.push_back(position);
    }
    return history;
}

// The run the file describes, or why it describes none.
std::optional<TDivisionRun> ReadRun(const TIniFile& ini, std::string& reason) {
    // The defaults -1, 0 and an empty id fail the checks below, so a missing key counts as damage.
    const std::int32_t axis = ini.ReadInteger(kSection, "Axis", -1);
    const std::int32_t divider = ini.ReadInteger(kSection, "Divider", 0);
    const std::string id = ini.ReadString(kSection, "Id", "");
    if (axis < 0 || axis > 2) {
        reason = "no axis 0 to 2";
        return std::nullopt;
    }
    // The divider is read as a 32-bit value so that anything above 65535 is caught before the cast
    // to 16 bits.
    if (divider < 1 || divider > 65535) {
        reason = "no divider 1 to 65535";
        return std::nullopt;
    }
    if (!IsRunId(id)) {
        reason = "no run id";
        return std::nullopt;
    }
    const auto done =
        ParseDoneRanges(ini.ReadString(kSection, "Done", ""), static_cast<std::uint16_t>(divider));
    if (!done) {
        reason = "positions done outside the divider";
        return std::nullopt;
    }
    const auto history = ParseHistory(ini.ReadString(kSection, "History", ""), *done);
    if (!history) {
        reason = "a position to undo that is not done";
        return std::nullopt;
    }
    // A history longer than cRunUndoDepth is trimmed by the constructor.
    return TDivisionRun(axis, static_cast<std::uint16_t>(divider), id, *done, *history);
}

std::string HistoryText(const std::vector<std::int32_t>& history) {
    std::string text;
    for (const std::int32_t position : history) {
        if (!text.empty())
            text += ',';
        text += std::to_string(position);
    }
    return text;
}

} // namespace

TRunFileLoad LoadDivisionRun(const std::string& path) {
    TRunFileLoad load;
    // A missing file is not damage: both run and problem stay empty.
    if (::access(path.c_str(), F_OK) != 0)
        return load;
    const TIniFile ini(path);
    std::string reason;
    // A file the ini reader could not load is reported with its own reason, and ReadRun is not
    // reached.
    if (ini.LoadProblem())
        reason = *ini.LoadProblem();
    else if (auto run = ReadRun(ini, reason))
        load.run = std::move(run);
    if (load.run)
        return load;
    std::string problem =
        "The division run file " + path + " is damaged (" + reason + "); the run was not resumed.";
    try {
        // The file is removed only after the copy succeeds, so a later start does not report it
        // again. If KeepDamagedCopy throws, the file stays where it is.
        problem += " A copy is kept as " + KeepDamagedCopy(path) + ".";
        ::unlink(path.c_str());
    } catch (const EFileWriteError& e) {
        problem += std::string(" ") + e.what();
    }
    load.problem = problem;
    return load;
}

void SaveDivisionRun(const std::string& path, const TDivisionRun& run) {
    const std::string content =
        std::string("[") + kSection + "]\n" + "Axis=" + std::to_string(run.Axis()) + "\n" +
        "Divider=" + std::to_string(run.Divider()) + "\n" + "Id=" + run.Id() + "\n" +
        "Done=" + DoneRanges(run.Done()) + "\n" + "History=" + HistoryText(run.History()) + "\n";
    WriteFileAtomically(path, content);
}

void RemoveDivisionRun(const std::string& path) {
    // A file that is already gone counts as removed, so removing twice does not raise.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw EFileWriteError("Cannot remove file " + path + ": " + std::strerror(errno));
}

// A missing position or deviation leaves its field empty. The deviation has four decimals, so
// 0.01234 gives "0.0123".
std::string DivisionLogText(const TRunLogLine& line) {
    std::string text =
        line.time + ',' + std::to_string(line.axis) + ',' + std::to_string(line.divider) + ',';
    if (line.position)
        text += std::to_string(*line.position);
    text += ',';
    if (line.deviation) {
        char digits[32];
        const auto result = std::to_chars(digits, digits + sizeof digits, *line.deviation,
                                          std::chars_format::fixed, 4);
        text.append(digits, result.ptr);
    }
    return text + ',' + line.runId + ',' + line.event + '\n';
}

void AppendDivisionLog(const std::string& path, const TRunLogLine& line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw EFileWriteError("Cannot write file " + path + ": " + std::strerror(errno));
    struct stat info {};
    std::string text = DivisionLogText(line);
    // The header goes only into a file that is empty when opened, so it is written once. If fstat
    // fails, no header is added.
    if (::fstat(fd, &info) == 0 && info.st_size == 0)
        text = cDivisionLogHeader + text;
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // errno is saved first because close may change it before the message is built.
    const int error = errno;
    ::close(fd);
    if (!written)
        throw EFileWriteError("Cannot write file " + path + ": " + std::strerror(error));
}
