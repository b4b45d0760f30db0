/*
 * Test helper: TempFolder makes a unique directory with mkdtemp under the system temporary folder
 * and deletes it recursively in its destructor; file() builds paths inside it. ReadWholeFile and
 * WriteWholeFile move whole files as binary strings.
 */
#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dro-test-XXXXXX").string();
        // mkdtemp replaces the six X with a unique suffix and creates the directory.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload keeps the destructor from throwing.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so only one object ever removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& content) {
    // The temporary stream truncates the file, and it is closed at the end of the statement.
    std::ofstream(path, std::ios::binary) << content;
}
