#pragma once
// Sets the process's numeric locale to German (decimal comma) while it lives, as Qt does from
// the environment once QApplication exists. Machines without the compiled locale get it built
// into a temporary folder with localedef (the sources come with Debian's "locales").

#include "TempFolder.h"

#include <clocale>
#include <cstdlib>
#include <string>

class CommaLocale {
public:
    CommaLocale() {
        const char* current = std::setlocale(LC_NUMERIC, nullptr);
        previous_ = current ? current : "C";
        if (std::setlocale(LC_NUMERIC, kName))
            return;
        const std::string command =
            "localedef -i de_DE -f UTF-8 " + folder_.file(kName) + " >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            ::setenv("LOCPATH", folder_.path().c_str(), 1);
            std::setlocale(LC_NUMERIC, kName);
        }
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, previous_.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True when printf really writes a decimal comma now.
    static bool Active() { return std::localeconv()->decimal_point[0] == ','; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";
    TempFolder folder_;
    std::string previous_;
};
