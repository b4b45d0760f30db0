#pragma once
// Replaces a file so that a crash or power loss at any moment leaves either the old or the new
// content, never a truncated file: write a temporary file in the same folder, flush it to disk,
// rename it over the target. The folder is created when missing.

#include <stdexcept>
#include <string>
#include <string_view>

class EFileWriteError : public std::runtime_error {
public:
    explicit EFileWriteError(const std::string& message) : std::runtime_error(message) {}
};

// All of `content` to the open descriptor, going on after interrupted and partial writes; false
// on an error (errno tells which).
bool WriteAll(int fd, std::string_view content);

// Throws EFileWriteError naming the file; the previous file is then left as it was.
// Temporary files of earlier saves of the same file that were killed mid-write are removed
// first (a running save holds a lock on its own, so it is never touched).
void WriteFileAtomically(const std::string& path, std::string_view content);

// Keeps the current content of `path` beside it as "<path>.damaged-YYYYMMDD-HHMMSS" (local
// time), a hard link where the file system allows, a copy otherwise; returns the copy's name.
// EFileWriteError when no copy can be made: the file must then not be replaced.
std::string KeepDamagedCopy(const std::string& path);
