/*
 * Forwards loads and saves of one file path, fixed at construction, to the settings functions with
 * the locale's separator. The keeping variants catch only the named error types, so any other
 * exception still propagates. A later load error replaces an earlier one, while a save error is
 * kept only when none is waiting.
 */
#include "SettingsStore.h"

#include "AtomicFile.h"
#include "AxisErrors.h"
#include "IniFile.h"
#include "LocaleSeparator.h"

TControllerSettingsStore::TControllerSettingsStore(const std::string& folder)
    : FFileName(ControllerSettingsPath(folder)) {}

void TControllerSettingsStore::Load(std::span<TDROAxis* const> axes) {
    LoadControllerSettings(FFileName, SettingsDecimalSeparator(), FLink, axes);
}

void TControllerSettingsStore::LoadKeepingError(std::span<TDROAxis* const> axes) {
    try {
        Load(axes);
    } catch (const EAxisError& e) {
        FLoadError = e.what();
    } catch (const ESettingsFileError& e) {
        FLoadError = e.what();
    }
}

void TControllerSettingsStore::Save(std::span<const TDROAxis* const> axes) const {
    SaveControllerSettings(FFileName, SettingsDecimalSeparator(), FLink, axes);
}

void TControllerSettingsStore::SaveKeepingError(std::span<const TDROAxis* const> axes) {
    try {
        Save(axes);
    } catch (const EFileWriteError& e) {
        if (!FSaveError)
            FSaveError = e.what();
    }
}
