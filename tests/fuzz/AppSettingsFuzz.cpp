// DROAPPconfig.ini as the fuzzer writes it: loaded, its sizes brought into range and converted
// to pixels as the window does, saved, and loaded and saved again; the saved file must load
// without a problem and the second save must give the text of the first.

#include "AppSettings.h"
#include "FuzzFolder.h"
#include "Rounding.h"

#include <cstdio>
#include <cstdlib>

namespace {

int Pixels(double size) {
    return static_cast<int>(RoundHalfEven(ClampReadoutSize(size)));
}

void Use(const TAppSettings& s) {
    volatile int sum = 0;
    for (const double size :
         {s.mFSHorDRO1, s.mFSVerDRO1, s.mFSHorAddInfo1, s.mFSVerAddInfo1, s.mFSHorDivider,
          s.mFSVerDivider, s.mPanelHeightDRO_Landscape, s.mPanelHeightDRO_Portrait})
        sum = sum + Pixels(size);
}

TAppSettings Corrected(TAppSettings s) {
    for (double* size :
         {&s.mFSHorDRO1, &s.mFSVerDRO1, &s.mFSHorAddInfo1, &s.mFSVerAddInfo1, &s.mFSHorDivider,
          &s.mFSVerDivider, &s.mPanelHeightDRO_Landscape, &s.mPanelHeightDRO_Portrait})
        *size = ClampReadoutSize(*size);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyFuzzFolder();
    const std::string path = AppSettingsPath(FuzzFolder());
    const char separator = size % 2 ? ',' : '.';
    WriteFuzzFile(path, data, size);

    const TAppSettings first = Corrected(LoadAppSettings(path, separator));
    Use(first);
    SaveAppSettings(path, separator, first);
    const std::string once = ReadFuzzFile(path);
    const TAppSettings second = Corrected(LoadAppSettings(path, separator));
    if (second.LoadProblem) {
        std::fprintf(stderr, "a saved file does not load cleanly: %s\n%s\n",
                     second.LoadProblem->c_str(), once.c_str());
        std::abort();
    }
    Use(second);
    SaveAppSettings(path, separator, second);
    const std::string twice = ReadFuzzFile(path);
    if (once != twice) {
        std::fprintf(stderr, "second save differs:\n--- first\n%s\n--- second\n%s\n", once.c_str(),
                     twice.c_str());
        std::abort();
    }
    return 0;
}
