/*
 * Saves files by writing a locked temporary beside the target, flushing it, renaming it over the
 * target and flushing the folder, so the target always holds a complete content. Each save first
 * clears temporaries of the same target left by killed saves; it tells them apart by whether their
 * flock can be taken. KeepDamagedCopy preserves a file's current content under a time-stamped name
 * before a caller replaces it.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw EFileWriteError("Cannot write file " + path + ": " + std::strerror(error));
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // makes the rename itself durable; best effort
        ::close(fd);
    }
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".";
}

// Removes "<folder>/.<name>.XXXXXX" files that no running save holds locked.
void RemoveStaleTemporaries(const std::filesystem::path& folder,
                            const std::filesystem::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Only names made of the prefix plus exactly six characters, the part mkstemp fills in,
        // are looked at.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // The non-blocking lock is granted only when no live save holds its own lock on that file.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str()); // its writer is gone
        ::close(fd);
    }
}

} // namespace

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is also taken as failure, since the loop would otherwise never
        // end.
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string KeepDamagedCopy(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    struct stat original {};
    const bool known = ::stat(path.c_str(), &original) == 0;
    // A name already taken holds another file's content (or this one's, kept a moment ago):
    // the copy goes under the next free name, never over it.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string copy = path + ".damaged-" + stamp +
                                 (attempt == 1 ? std::string() : "-" + std::to_string(attempt));
        // Names run "<path>.damaged-<stamp>", then "-2", "-3" and so on up to "-999". A hard link
        // adds a name to the same inode, so no bytes are copied.
        if (::link(path.c_str(), copy.c_str()) == 0)
            return copy;
        if (errno == EEXIST) {
            struct stat existing {};
            if (known && ::stat(copy.c_str(), &existing) == 0 &&
                existing.st_dev == original.st_dev && existing.st_ino == original.st_ino)
                return copy; // this very file, linked there already
            continue;
        }
        // Any other link error, such as a file system without hard links, falls back to a byte
        // copy under the same name if that name is still free.
        std::error_code ec;
        if (std::filesystem::exists(copy, ec))
            continue;
        if (std::filesystem::copy_file(path, copy, ec))
            return copy;
        throw EFileWriteError("Cannot keep a copy of the damaged file " + path + ": " +
                              ec.message() + "; it is left as it is");
    }
    throw EFileWriteError("Cannot keep a copy of the damaged file " + path +
                          ": no free name; it is left as it is");
}

void WriteFileAtomically(const std::string& path, std::string_view content) {
    const std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        Fail(path, ec.value());

    RemoveStaleTemporaries(folder, target);
    std::string temporary = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    // mkstemp replaces the six X's in place and creates the file exclusively, so two saves never
    // share a temporary.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail(path, errno);
    ::flock(fd, LOCK_EX); // ours while we write; released by the kernel if we are killed

    // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    int error = 0;
    // errno is cleared so that a failure which sets none is reported as EIO. The first error found
    // is the one kept, and close still runs after a failed write.
    errno = 0;
    if (!WriteAll(fd, content) || ::fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The rename happens only after the content is on disk; on any error the temporary is removed
    // and the target is left untouched.
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        Fail(path, error);
    }
    SyncFolder(folder);
}
