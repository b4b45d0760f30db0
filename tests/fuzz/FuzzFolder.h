/*
 * Gives each fuzzing process one scratch folder, made once by mkdtemp under /dev/shm if that
 * directory exists or /tmp otherwise, with helpers that empty it and read or write whole files.
 */
#pragma once
// The fuzzers' scratch folder: on tmpfs where there is one, so the settings files' fsync costs
// nothing, and emptied before each input.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& FuzzFolder() {
    // The lambda runs on the first call only, so every input of one process shares the same
    // folder; a failed mkdtemp aborts the run.
    static const std::string folder = [] {
        const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/dro-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

inline void EmptyFuzzFolder() {
    // Errors are ignored, so an entry that cannot be removed stays for the next input.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder(), ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

inline std::string ReadFuzzFile(const std::string& path) {
    std::string text;
    // A file that cannot be opened reads as empty text.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

inline void WriteFuzzFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}
