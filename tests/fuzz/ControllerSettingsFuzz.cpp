// DROconfig.ini as the fuzzer writes it: loaded, used as the read-outs use it, saved, and
// loaded and saved again. Whatever the input, nothing may crash or be undefined, a saved file
// must load without a problem, and the second save must give the text of the first (a file
// must not change, let alone grow, from one save to the next).

#include "AxisErrors.h"
#include "ControllerSettings.h"
#include "DROAxis.h"
#include "FuzzFolder.h"
#include "IniFile.h"
#include "NumberPicture.h"
#include "PositionEvaluation.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

struct TPanel {
    TPanel() {
        for (int i = 0; i < 3; ++i)
            axes[i].SetName("DROAxis_" + std::to_string(i));
    }
    void Load(const std::string& path, char separator) {
        try {
            const std::array<TDROAxis*, 3> all{&axes[0], &axes[1], &axes[2]};
            LoadControllerSettings(path, separator, link, all);
        } catch (const EAxisError&) {
        } catch (const ESettingsFileError&) {
        }
    }
    std::string Save(const std::string& path, char separator) {
        const std::array<const TDROAxis*, 3> all{&axes[0], &axes[1], &axes[2]};
        SaveControllerSettings(path, separator, link, all);
        return ReadFuzzFile(path);
    }
    // As after a poll: the position of each axis through its pictures.
    void Display(char separator) {
        const std::string point(1, separator);
        for (TDROAxis& axis : axes) {
            try {
                const TPositionEvaluation r = EvaluateAxisPosition(axis);
                const TTransmission& t = axis.mGetTransmission();
                FormatNumberPicture(t.LCDValueFormat, r.PhiCurrent, point);
                FormatNumberPicture(t.LCDDividerFormat, r.DividerPosition, point);
            } catch (const EAxisError&) {
                // a zero divider or resolution is reported to the operator, not a fault
            }
        }
    }
    TLinkSettings link;
    std::array<TDROAxis, 3> axes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EmptyFuzzFolder();
    const std::string path = ControllerSettingsPath(FuzzFolder());
    const char separator = size % 2 ? ',' : '.';
    WriteFuzzFile(path, data, size);

    TPanel first;
    first.Load(path, separator);
    first.Display(separator);
    const std::string once = first.Save(path, separator);
    if (const TIniFile saved(path, separator); saved.LoadProblem()) {
        std::fprintf(stderr, "a saved file does not load cleanly: %s\n%s\n",
                     saved.LoadProblem()->c_str(), once.c_str());
        std::abort();
    }

    TPanel second;
    second.Load(path, separator);
    second.Display(separator);
    const std::string twice = second.Save(path, separator);
    if (once != twice) {
        std::fprintf(stderr, "second save differs:\n--- first\n%s\n--- second\n%s\n", once.c_str(),
                     twice.c_str());
        std::abort();
    }
    return 0;
}
