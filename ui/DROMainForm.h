#pragma once
// TmDROMainForm: the panel's one window. It owns the controller link, the pages' intents over
// it, the tone player, the window's settings and the page stack. The code is split by concern:
//   DROMainForm.cpp         start-up, shut-down, application settings, link up and down
//   DROMainFormDisplay.cpp  the read-outs after each poll, the disconnected look, blinking names
//   DROMainFormLayout.cpp   orientation, row arrangement, read-out sizes, page changes
//   DROMainFormPages.cpp    the page stack, its pages built when first needed
//   DROMainFormMonitor.cpp  the position monitor's tick and the buzzer buttons
//   DROMainFormTools.cpp    sleep inhibit, the exit button's hold, the hidden panel dump
//   DROMainFormRun.cpp      the division run: polls to the run, gauges, progress, warnings
//   DROMainFormReadOut.cpp  degrees-minutes-seconds, the approach notices, the zero undo
// Each page is its own class (ConnectionPage, SystemSettingsPage, …) holding its handlers; the
// pages see the window only as their page host (PageHost.h) and the controller only through
// its intents (ControllerIntents.h).

#include "AppSettings.h"
#include "ApproachGauge.h"
#include "Bluetooth.h"
#include "DROController.h"
#include "PageHost.h"
#include "TonePlayerBase.h"
#include "WidgetAdapters.h"
#include "ZeroUndo.h"

#include <QDBusConnection>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;
class QStackedWidget;
class QTimer;
class TAboutPage;
class TCalibrationPage;
class TKeypad;
class TTouchEntry;
class TConnectionPage;
class TControllerIntents;
class TDebugWinPage;
class TDeviceInfoPage;
class TDivSelPage;
class TDivisionRunKeeper;
class TDivisionRunPage;
class TDoubleTone;
class TReadoutButton;
struct TPositionEvaluation;
class TMainPage;
class TPage;
class TCustomDivEditPage;
class TPositionMonitorPage;
class TRawValuesPage;
class TTransmissionPage;
class TSetR0Page;
class TWxItemEditPage;
class TWxListPage;
class TSettingsForm;
class TSettingsListPage;
class TSleepInhibitor;
class TSystemSettingsPage;

class TmDROMainForm : public QMainWindow, public TPageHost {
public:
    struct TOptions {
        std::string documentsFolder;      // both settings files live here
        bool simulated = false;           // the controller is the built-in simulation
        TMessageBoxes::TShow showMessage; // replaces the modal message box (tests)
        TMessageBoxes::TAsk askQuestion;  // replaces the modal question box (tests)
        // Makes the tone player; the default plays on ALSA (tests give a recording fake).
        std::function<std::unique_ptr<TTonePlayer>()> createTonePlayer;
        // The session bus whose screen saver "Disable sleep" inhibits; the default is the
        // user's session bus (tests give a private one, or none).
        std::optional<QDBusConnection> sessionBus;
        // The demo's simulated operator works through a division run on axis 0 from the start.
        bool demoRun = false;
    };

    // Runs the whole start-up (FormCreate).
    TmDROMainForm(TBluetoothManager& bluetooth, TOptions options, QWidget* parent = nullptr);
    // Stops every timer and detaches the window from the link's events, then frees the tone
    // player and the controller link (which saves DROconfig.ini and switches the buzzer of
    // axis 0 off).
    ~TmDROMainForm() override;

    // --- the handler boundary ---------------------------------------------------------------
    // Every operator and timer handler runs inside it: an error of the model, the link, the
    // tone player or the settings files is reported instead of leaving the Qt slot (which
    // would end the program).
    void RunGuarded(const std::function<void()>& handler);
    // A slot for connect() that runs `handler` inside the boundary.
    std::function<void()> Guarded(std::function<void()> handler) override;
    // Shows a text in a message box, or writes it to the debug pane while a box is open (a box
    // opened from a timer must not nest another).
    void Report(const QString& text) override;
    // Asks the operator before an action that takes the controller off the machine or replaces
    // stored settings; true only for a yes.
    bool Confirm(const QString& question) override;

    // --- what the pages use (TPageHost) -------------------------------------------------------
    TControllerIntents& Intents() override { return *FIntents; }
    std::uint8_t SelectedAxis() const override { return mAxisSelIdx; }
    void SelectAxis(std::uint8_t axis) override { mAxisSelIdx = axis; }
    const TAxisItem& Row(int index) const override { return mAxisItem.at(index); }
    void ShowPage(const QString& page) override;
    // The pages the operator opens from a row (built on first use).
    TSetR0Page& ReferencePage() override;
    TDivSelPage& DividerPage() override;
    // Opens a page as the operator does: through its settings entry or row 0's button where it
    // has one, so the page is filled first (the about page's version, the system page's
    // values, the reference page's R0, …).
    void OpenPage(const QString& page) override;
    void AddDeviceInfoLine(const std::string& line) override;
    void AddDebugLine(const std::string& line) override;
    void SetReferencingRunning(std::uint8_t axis, bool armed) override;
    // Firmware against application version; with the device-information page and every
    // connect the operator asks for.
    int CheckCompatibility() override;
    void UpdateConnectionButtons() override;
    void StartPositionMonitor() override;
    const TAppSettings& AppSettings() const override { return FSettings; }
    void SetLcdLandscapeFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                 double PanelHeight) override;
    void SetLcdPortraitFontSize(double DRO1Size, double AddInfoSize, double DividerSize,
                                double PanelHeight) override;
    void SetDisableSleepMode(bool on) override;
    void SetWakeLockFlags(std::int32_t flags) override { FSettings.mWakeLockFlags = flags; }
    TDivisionRunKeeper& DivisionRun() override;
    void DivisionRunChanged(const TRunStep& step) override;
    void SetRunDwell(std::int32_t milliseconds) override;
    void OfferZeroUndo(const TZeroUndoEntry& entry) override;
    void SetReadOutChoices(const std::array<bool, 3>& dms,
                           const std::array<TApproach, 3>& approach) override;
    // The link line's Undo: the zero offered is taken back (nothing when the offer is gone).
    void UndoZero();

    // --- application settings, link up and down ---------------------------------------------
    int LoadSettings();
    int SaveSettings();
    // The one place for what follows a link coming up, whoever caused it (ConnectionCode):
    // the buttons, row 0's divider colour, the version check for the operator's connect, the
    // position monitor as it was for an automatic reconnection.
    void DROConnected(TDROController& Sender, int ConnectionCode);
    // The one place for what follows the link going down (the operator's Disconnect, the
    // boot-loader jump, a lost link): monitor and tone off, the disconnected look, the buttons.
    void DRODisconnected(TDROController& Sender, int ConnectionCode);
    // The operator's Disconnect.
    void Disconnect();
    void DROW0CurrentChanged(TDROController& Sender, TDROAxis& Axis);

    // --- position monitor ---------------------------------------------------------------------
    // The tick: the tone for axis 0's deviation (pause by the ladder, pitch by the side,
    // silent inside the finest warn level).
    void mTMRBuzzerTimer();
    // The three buzzer buttons: pictures, the selected buzzer axis, and for axis 0 the tone
    // and the tick.
    void btnAxisBuzzer0Click(QObject* Sender);

    // --- system page and diagnostics -------------------------------------------------------
    // Keeps the screen awake while aEnable is set (the session's screen-saver inhibit); where
    // the session offers none, one line on the debug pane says so.
    void SetSleep(bool aEnable);
    // The hidden panel dump: each row panel with its children, CR LF line ends.
    QString PanelDump() const;
    void Button4Click();

    // --- display ----------------------------------------------------------------------------
    void DROChanged(TDROController& Sender, int ConnectionState);
    void ShowDisconnected();
    void TMRDROLabelChangeTimer();
    // The link line of the tool bar: what the link is doing, and the counts.
    void UpdateLinkLine();

    // --- layout -----------------------------------------------------------------------------
    // Shows the window at `size`, then confirms the size once more as desktop window managers
    // do after mapping a window, so the orientation settles by the rule for the first and the
    // later resizes. The window keeps the size it is given, down to 320 pixels a side.
    void ShowAtSize(const QSize& size);
    void FormResize();
    bool LandScape() const { return FLandScape; }
    void SetLandScape(bool Value);
    static void HidePanel(QFrame* APanel);
    static void ShowPanel(QFrame* APanel);
    void btnSettingsClick();
    void tabListChange();
    // The change-page action of a page, by the page's object name ("tabMain", …).
    QAction* ChangeAction(const QString& page) const;

    TDROController& DROController() { return *FDROController; }
    TTonePlayer& TonePlayer() { return *FTonePlayer; }

protected:
    void closeEvent(QCloseEvent* event) override; // FormClose
    void resizeEvent(QResizeEvent* event) override;

private:
    // --- the page stack (DROMainFormPages.cpp) -------------------------------------------------
    // Every page's place and action; the pages the start-up needs.
    void BuildPages();
    // The page named `name`, built on its first use.
    TPage& EnsurePage(const QString& name);
    // Puts a page just built in its place in the stack, with its back action.
    template <class T> T* Place(T* page);
    TSettingsListPage& SettingsList();
    void ConnectExitButton();
    // A stored read-out size or row height outside 1..500, brought into range with one line on
    // the debug pane naming the key.
    double UsableSize(const char* key, double value);
    // --- the division run (DROMainFormRun.cpp) ------------------------------------------------
    void SetUpDivisionRun();
    // Before a change of the divider or transmission of `axis`: while a run is on there, the
    // operator ends it or keeps it (and the change does not happen).
    bool MayChangeDivisionOf(int axis);
    // A poll of `axis`, evaluated, for the run.
    void FeedDivisionRun(int axis, const TPositionEvaluation& evaluation);
    TReadoutButton* Readout(int row) const;
    // The row's gauge after a poll (nothing: the value is not current).
    void ShowGauge(int row, const TPositionEvaluation* evaluation);
    TGaugeReading WithProgress(int row, TGaugeReading reading) const;
    void ShowRunProgress();
    void RefreshRunPage();

    // --- the read-out's conveniences (DROMainFormReadOut.cpp) ---------------------------------
    // The angle of a pass as the axis shows it (number picture or degrees-minutes-seconds),
    // and the unit beside it.
    QString AngleText(int axis, const TPositionEvaluation& r, const std::string& point) const;
    QString AngleUnit(int axis) const;
    // The row's approach notice after a poll; all forgotten when the value is not current.
    void ShowApproach(int row);
    void ForgetApproaches();
    void SetUpZeroUndo();
    void RefreshCalibrationPage();

    // The monitor's tick stops because the link went down: the tone stops with it.
    void StopPositionMonitor();
    void ShutDown();

    TOptions FOptions;
    // The window's settings (DROAPPconfig.ini) under the names of the window's fields.
    TAppSettings FSettings;
    bool FLandScape = false;
    bool FFirstShow = false;
    bool FBlinkPhase = false;
    std::array<bool, 3> mReferencingRunning{};
    std::array<TAxisItem, 3> mAxisItem{};
    std::array<QFrame*, 3> mAxisPanel{};
    std::array<QFrame*, 3> mAxisSecondLine{};
    std::uint8_t mAxisSelIdx = 0;
    std::array<double, 3> CurrentDeviation{};
    std::uint8_t mSelBuzzerAxisIdx = 0;
    QTimer* mTMRBuzzer = nullptr;        // the position monitor's timer
    QTimer* TMRDROLabelChange = nullptr; // blinks the names during a reference run
    // Polls accepted so far, and that count when a reference run was armed on each axis: a
    // missing run flag ends the run only once a poll accepted after the arming was evaluated.
    std::uint32_t FAcceptedPolls = 0;
    std::array<std::uint32_t, 3> FArmedAtPoll{};
    bool FToneFailureReported = false; // the monitor's tick reports a failed tone once
    // The monitor's tick was running when the link was lost: an automatic reconnection starts
    // it again, and only then.
    bool FMonitorPausedByLoss = false;
    std::unique_ptr<TSleepInhibitor> FSleepInhibitor;
    TMessageBoxes FMessages;
    QStackedWidget* FTabList = nullptr;
    std::map<QString, QAction*> FChangeActions;
    std::map<QString, QWidget*> FPageSlots; // each page, or its stand-in until it is built
    TKeypad* FKeypad = nullptr;             // over the window, while a field is entered
    TTouchEntry* FTouchEntry = nullptr;
    TSettingsForm* FSettingsForm = nullptr;

    // pages
    TMainPage* MainPage = nullptr;
    TSettingsListPage* SettingsPage = nullptr;
    TConnectionPage* ConnectionPage = nullptr;
    TDeviceInfoPage* DeviceInfoPage = nullptr;
    TDivSelPage* DivSelPage = nullptr;
    TSystemSettingsPage* SystemPage = nullptr;
    TDebugWinPage* DebugWinPage = nullptr;
    TSetR0Page* SetR0Page = nullptr;
    TPositionMonitorPage* PositionMonitorPage = nullptr;
    TCustomDivEditPage* CustomDivEditPage = nullptr;
    TTransmissionPage* TransmissionPage = nullptr;
    TWxListPage* WxListPage = nullptr;
    TWxItemEditPage* WxItemEditPage = nullptr;
    TRawValuesPage* RawValuesPage = nullptr;
    TAboutPage* AboutPage = nullptr;
    TDivisionRunPage* RunPage = nullptr;
    TCalibrationPage* CalibrationPage = nullptr;

    // the division run, the angle of each axis at its last poll (a fraction of a turn), and
    // the warning of a position done before
    std::unique_ptr<TDivisionRunKeeper> FRunKeeper;
    std::array<double, 3> FTurn{};
    TDoubleTone* FDoubleTone = nullptr;
    bool FDemoRunStarted = false;

    // how each axis came to rest, and the zero the link line offers to undo
    std::array<TApproachJudge, 3> FApproach;
    TZeroUndo FZeroUndo;
    QTimer* FZeroUndoTimer = nullptr;

    // the panes behind the controller link's interfaces
    std::unique_ptr<TPlainTextPane> FDeviceInfoPane, FDebugPane, FComDebugPane, FStatusPane;
    // destroyed in reverse order: the tone player, then the intents, then the controller link
    std::unique_ptr<TDROController> FDROController;
    std::unique_ptr<TControllerIntents> FIntents;
    std::unique_ptr<TTonePlayer> FTonePlayer;
};
