#pragma once
// DROconfig.ini as the controller link keeps it: the file in the folder it was given, the
// link's own keys, and the errors that must reach the operator. A file that could not be
// loaded as it stands (an unusable work-piece index, a damaged file) is kept as LoadError for
// the window to show once. A save refused on the way of an operator's action (the commands
// that save: custom divider, R0, W0, parameter update) is kept instead of raised, so that the
// rest of the action's requests still go out; whoever reports it takes it once afterwards.

#include "ControllerSettings.h"

#include <optional>
#include <span>
#include <string>
#include <utility>

class TControllerSettingsStore {
public:
    explicit TControllerSettingsStore(const std::string& folder);

    const std::string& FileName() const { return FFileName; }
    TLinkSettings& Link() { return FLink; }
    const TLinkSettings& Link() const { return FLink; }

    // Loads the link's keys and the axes. Load raises what the file gives (see
    // LoadControllerSettings); LoadKeepingError keeps it in LoadError instead.
    void Load(std::span<TDROAxis* const> axes);
    void LoadKeepingError(std::span<TDROAxis* const> axes);
    const std::optional<std::string>& LoadError() const { return FLoadError; }

    // Save raises EFileWriteError naming the file; SaveKeepingError keeps the first refusal.
    void Save(std::span<const TDROAxis* const> axes) const;
    void SaveKeepingError(std::span<const TDROAxis* const> axes);
    std::optional<std::string> TakeSaveError() { return std::exchange(FSaveError, {}); }

private:
    std::string FFileName;
    TLinkSettings FLink;
    std::optional<std::string> FLoadError;
    std::optional<std::string> FSaveError;
};
