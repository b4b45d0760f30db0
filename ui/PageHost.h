#pragma once
// What a page may use of the window: the controller's intents (ControllerIntents.h), the
// selected axis, the rows, page changes, the message function and the handler boundary, the
// diagnostic panes, and the few window actions and settings pages take part in. The window
// implements it; a page never sees the window or the controller link itself, so there are no
// circles between the window and its pages, and a page can be tested with a small fake.

#include "ApproachDirection.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QPushButton;
class TControllerIntents;
class TDivisionRunKeeper;
struct TRunStep;
class TDivSelPage;
class TSetR0Page;
struct TAppSettings;
struct TZeroUndoEntry;

// The seven buttons of one axis row.
struct TAxisItem {
    QPushButton* Name = nullptr;
    QPushButton* Value = nullptr;
    QPushButton* Buzzer = nullptr;
    QPushButton* UnitVal = nullptr;
    QPushButton* W = nullptr;
    QPushButton* Divider = nullptr;
    QPushButton* ShiftEnable = nullptr;
};

class TPageHost {
public:
    virtual ~TPageHost() = default;

    virtual TControllerIntents& Intents() = 0;
    // mAxisSelIdx.
    virtual std::uint8_t SelectedAxis() const = 0;
    virtual void SelectAxis(std::uint8_t axis) = 0;
    virtual const TAxisItem& Row(int index) const = 0;

    // Runs the change-page action of the page named `page` ("tabMain", …).
    virtual void ShowPage(const QString& page) = 0;
    // Opens a page as the operator does from the settings list, filled first.
    virtual void OpenPage(const QString& page) = 0;
    // The pages a row's buttons fill and open.
    virtual TSetR0Page& ReferencePage() = 0;
    virtual TDivSelPage& DividerPage() = 0;
    // The handler boundary and the one message function (see TmDROMainForm).
    virtual std::function<void()> Guarded(std::function<void()> handler) = 0;
    virtual void Report(const QString& text) = 0;
    // A question with the safe answer as the default; true only for the operator's yes.
    virtual bool Confirm(const QString& question) = 0;
    // A line on the device-information pane, or on the main page's debug pane.
    virtual void AddDeviceInfoLine(const std::string& line) = 0;
    virtual void AddDebugLine(const std::string& line) = 0;

    // A reference run this window armed on `axis`, or cancelled.
    virtual void SetReferencingRunning(std::uint8_t axis, bool armed) = 0;

    // The connection pages' window actions.
    virtual int CheckCompatibility() = 0;
    virtual void UpdateConnectionButtons() = 0;
    // The operator's connect request enables the position monitor's tick, whatever came of it.
    virtual void StartPositionMonitor() = 0;

    // The division run and its files. After a page changed it (start, mark, undo, end) the
    // window updates the rows and the run page and sounds the warning of a step that asks for it.
    virtual TDivisionRunKeeper& DivisionRun() = 0;
    virtual void DivisionRunChanged(const TRunStep& step) = 0;
    // The dwell time of a division run, in milliseconds (0: marks only); kept in
    // DROAPPconfig.ini.
    virtual void SetRunDwell(std::int32_t milliseconds) = 0;

    // A relative zero or another work piece on an axis, with what it replaced: offered back on
    // the link line for a while.
    virtual void OfferZeroUndo(const TZeroUndoEntry& entry) = 0;
    // The read-out choices of each axis (the transmission page); kept in DROAPPconfig.ini.
    virtual void SetReadOutChoices(const std::array<bool, 3>& dms,
                                   const std::array<TApproach, 3>& approach) = 0;

    // The window's own settings, as the system page shows and changes them.
    virtual const TAppSettings& AppSettings() const = 0;
    virtual void SetLcdLandscapeFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                         double PanelHeight) = 0;
    virtual void SetLcdPortraitFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                        double PanelHeight) = 0;
    // "Disable sleep": stored, and the screen kept awake (or released) at once.
    virtual void SetDisableSleepMode(bool on) = 0;
    virtual void SetWakeLockFlags(std::int32_t flags) = 0;
};
