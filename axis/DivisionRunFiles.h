#pragma once
// The files of a division run, beside the settings files in the documents folder and apart
// from them: the run's state ("DROrun.ini", replaced atomically after every change, removed
// when the run ends) and the part's record ("DROrunlog.csv", a line appended for every
// position done or taken back, and for the run's start and end).

#include "DivisionRun.h"

#include <optional>
#include <string>

inline constexpr const char* cDivisionRunFileName = "DROrun.ini";
inline constexpr const char* cDivisionLogFileName = "DROrunlog.csv";

struct TRunFileLoad {
    std::optional<TDivisionRun> run;
    // Why a file that exists could not be resumed, with the name of the copy kept of it.
    std::optional<std::string> problem;
};

// The run saved in `path`; none when the file is missing. A damaged file (unreadable, or
// naming an axis, divider or position that cannot be) is kept beside itself as a damaged copy
// and removed, so that a new run starts clean; `problem` says so.
TRunFileLoad LoadDivisionRun(const std::string& path);
// EFileWriteError naming the file when refused; the previous file then stays.
void SaveDivisionRun(const std::string& path, const TDivisionRun& run);
void RemoveDivisionRun(const std::string& path);

// One line of the record. Times are local, "2026-12-13 14:05:09".
struct TRunLogLine {
    std::string time;
    int axis = 0;
    std::uint16_t divider = 0;
    std::optional<std::int32_t> position;
    std::optional<double> deviation; // degrees
    std::string runId;
    std::string event; // "started", "done", "undone", "ended"
};

inline constexpr const char* cDivisionLogHeader =
    "time,axis,divider,position,deviation,run id,event\n";

// The line as written: fields separated by commas, the deviation with a point and four
// decimals whatever the locale, empty fields for what the event has not.
std::string DivisionLogText(const TRunLogLine& line);
// Appends the line (the header first when the file is new or empty) and flushes it to disk.
// EFileWriteError naming the file when refused.
void AppendDivisionLog(const std::string& path, const TRunLogLine& line);
