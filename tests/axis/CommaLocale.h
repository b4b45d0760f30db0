#pragma once
// Sets the process's numeric locale to German (decimal comma) while it lives, as Qt does from
// the environment once QApplication exists. Machines without the compiled locale get it built
// with localedef (the sources come with Debian's "locales") once, into a folder of the temporary
// directory that later tests and runs reuse: building it takes about two seconds.

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class CommaLocale {
public:
    CommaLocale() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = current ? current : "C";
        if (std::setlocale(LC_NUMERIC, kName))
            return;
        namespace fs = std::filesystem;
        const fs::path folder =
            fs::temp_directory_path() / ("dro-comma-locale-" + std::to_string(::getuid()));
        std::error_code ignored;
        if (!fs::exists(folder / kName)) {
            // built beside, then renamed into place: tests running at once never see half a
            // locale, and the first rename wins
            fs::create_directories(folder, ignored);
            const fs::path building = folder / ("building-" + std::to_string(::getpid()));
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + building.string() + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) == 0)
                fs::rename(building, folder / kName, ignored);
            fs::remove_all(building, ignored);
        }
        ::setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, kName);
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when printf really writes a decimal comma now.
    static bool Active() { return std::localeconv()->decimal_point[0] == ','; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";
    std::string previous_;
};
