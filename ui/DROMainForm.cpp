#include "DROMainForm.h"

#include "AboutPage.h"
#include "AppSettings.h"
#include "ConnectionPage.h"
#include "CustomDividerPage.h"
#include "DebugWinPage.h"
#include "DeviceInfoPage.h"
#include "DividerPage.h"
#include "DivisionRunKeeper.h"
#include "DoubleTone.h"
#include "LinkIntents.h"
#include "LocaleSeparator.h"
#include "MainPage.h"
#include "PositionMonitorPage.h"
#include "RawValuesPage.h"
#include "ReferencePage.h"
#include "SettingsForm.h"
#include "SettingsListPage.h"
#include "SleepInhibitor.h"
#include "SystemSettingsPage.h"
#include "TonePlayerFactory.h"
#include "TransmissionPage.h"
#include "VersionInfo.h"
#include "WorkPieceEditPage.h"
#include "WorkPieceListPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QStackedWidget>
#include <QTimer>

#include <utility>

TmDROMainForm::TmDROMainForm(TBluetoothManager& bluetooth, TOptions options, QWidget* parent)
    : QMainWindow(parent), FOptions(std::move(options)), FMessages(this) {
    setObjectName(QStringLiteral("mDROMainForm"));
    setWindowTitle(FOptions.simulated ? QStringLiteral("MIRVO DRO \u2013 simulated controller")
                                      : QStringLiteral("MIRVO DRO"));
    if (FOptions.showMessage)
        FMessages.SetShow(FOptions.showMessage);
    if (FOptions.askQuestion)
        FMessages.SetAsk(FOptions.askQuestion);
    mTMRBuzzer = new QTimer(this);
    mTMRBuzzer->setObjectName(QStringLiteral("mTMRBuzzer"));
    mTMRBuzzer->setInterval(100);
    connect(mTMRBuzzer, &QTimer::timeout, this, Guarded([this] { mTMRBuzzerTimer(); }));
    TMRDROLabelChange = new QTimer(this);
    TMRDROLabelChange->setObjectName(QStringLiteral("TMRDROLabelChange"));
    TMRDROLabelChange->setInterval(1000);
    connect(TMRDROLabelChange, &QTimer::timeout, this,
            Guarded([this] { TMRDROLabelChangeTimer(); }));
    BuildPages();
    FDeviceInfoPane = std::make_unique<TPlainTextPane>(DeviceInfoPage->ReportPane());
    FDebugPane = std::make_unique<TPlainTextPane>(MainPage->DebugPane());
    FComDebugPane = std::make_unique<TPlainTextPane>(DebugWinPage->Pane());
    FStatusPane = std::make_unique<TPlainTextPane>(MainPage->StatusPane());
    if (FOptions.simulated) {
        MainPage->ShowSimulated();
        FStatusPane->AppendLine("Demo: the controller is simulated");
    }

    // 1. rows
    for (int i = 0; i < 3; ++i) {
        mAxisItem[i] = MainPage->Row(i);
        mAxisPanel[i] = MainPage->Panel(i);
        mAxisSecondLine[i] = MainPage->SecondLine(i);
    }
    MainPage->ConnectRows(*this);
    for (const TAxisItem& item : mAxisItem)
        connect(item.Buzzer, &QPushButton::clicked, this,
                Guarded([this, sender = item.Buzzer] { btnAxisBuzzer0Click(sender); }));
    // 2.-3. the controller link, which loads DROconfig.ini; the pages' intents over it
    FDROController = std::make_unique<TDROController>(bluetooth, FOptions.documentsFolder);
    FIntents = std::make_unique<TLinkIntents>(*FDROController);
    FDROController->SetUserMessages(&FMessages);
    FDROController->SetDebugMemo(FDeviceInfoPane.get());
    if (const auto& error = FDROController->SettingsLoadError())
        FMessages.Show(QString::fromStdString(*error));
    // the division run saved at the last shut-down (or power cut), resumed
    SetUpDivisionRun();
    SetUpZeroUndo();
    // 4. events. The display pass guards itself; an error of the raw values' refresh goes on
    // to the poll, which writes it to the debug pane ("DRO Timer Exception …"), as a box on
    // every poll would bury the operator.
    FDROController->SetOnDROChanged([this](TDROController& s, int state) { DROChanged(s, state); });
    FDROController->SetOnDROConnected(
        [this](TDROController& s, int code) { RunGuarded([&] { DROConnected(s, code); }); });
    FDROController->SetOnDRODisconnected(
        [this](TDROController& s, int code) { RunGuarded([&] { DRODisconnected(s, code); }); });
    FDROController->SetOnDROW0xChanged(
        [this](TDROController& s, TDROAxis& a) { RunGuarded([&] { DROW0CurrentChanged(s, a); }); });
    FDROController->SetOnLinkStateChanged(
        [this](TDROController&) { RunGuarded([this] { UpdateLinkLine(); }); });
    // 5. colours
    FSettings.WarnLevelColor = {0xFF00FF00, 0xFFFFFF00, 0xFFFF0000};
    // 6.-8.
    ConnectionPage->KnownDevicesClick();
    ShowDisconnected();
    // 9. the template settings window
    FSettingsForm = new TSettingsForm(this);
    // 10.
    LoadSettings();
    // 11.
    ConnectionPage->btnConnectClick();
    // 12. the buzzer buttons show the axes' buzzer bits
    for (int i = 0; i < 3; ++i) {
        const bool buzzer = FDROController->axis(i)->mGetFlags() & flBUZZER_ENABLED;
        if (buzzer)
            mSelBuzzerAxisIdx = static_cast<std::uint8_t>(i);
        mAxisItem[i].Buzzer->setDown(!buzzer);
    }
    // 13. the stored sleep setting in force (the system page shows it when it is built)
    if (FSettings.DisableSleepMode)
        SetSleep(true);
    // 14. from here on the link's lines go to the main page
    FDROController->SetComDebug(FComDebugPane.get());
    FDROController->SetDebugMemo(FDebugPane.get());
    // 15.
    ReadVersionInfo(*FComDebugPane);
    // 16.
    DROW0CurrentChanged(*FDROController, *FDROController->axis(0));
    // 17.
    FTonePlayer = FOptions.createTonePlayer ? FOptions.createTonePlayer() : CreateTonePlayer();
    FTonePlayer->SetFrequency(800);
    FTonePlayer->SetPulseDuration(30);
    FDoubleTone = new TDoubleTone(*FTonePlayer, this);
    // 18. the settings list shows the controller buzzer's setting when it is built
    // 19.
    mTMRBuzzer->stop();
    // 20.
    FFirstShow = true;
    // 21. every axis starts with its shift off, as its button
    for (int i = 0; i < 3; ++i)
        FDROController->axis(i)->Params().SetShiftEnabled(mAxisItem[i].ShiftEnable->isChecked());
    TMRDROLabelChange->start();
}

TmDROMainForm::~TmDROMainForm() {
    ShutDown();
}

void TmDROMainForm::ShutDown() {
    // Freeing the link runs local event loops (BlueZ's DisconnectProfile, a message box about
    // a refused save), and they deliver timers: nothing of the window may run from here on.
    for (QTimer* timer : findChildren<QTimer*>())
        timer->stop();
    if (FDROController) {
        FDROController->StopTimers();
        FDROController->SetOnLinkStateChanged(nullptr);
        FDROController->SetOnDROChanged(nullptr);
        FDROController->SetOnDROConnected(nullptr);
        FDROController->SetOnDRODisconnected(nullptr);
        FDROController->SetOnDROW0xChanged(nullptr);
    }
    FSleepInhibitor.reset(); // the screen may sleep again
    FTonePlayer.reset();     // stops any tone
    FIntents.reset();
    FDROController.reset(); // saves DROconfig.ini, buzzer of axis 0 off, link closed
}

void TmDROMainForm::RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Report(QString::fromStdString(e.what()));
    }
}

std::function<void()> TmDROMainForm::Guarded(std::function<void()> handler) {
    return [this, handler = std::move(handler)] { RunGuarded(handler); };
}

void TmDROMainForm::AddDeviceInfoLine(const std::string& line) {
    FDeviceInfoPane->AppendLine(line);
}

void TmDROMainForm::AddDebugLine(const std::string& line) {
    FDebugPane->AppendLine(line);
}

void TmDROMainForm::SetReferencingRunning(std::uint8_t axis, bool armed) {
    mReferencingRunning.at(axis) = armed;
    FArmedAtPoll.at(axis) = FAcceptedPolls;
}

void TmDROMainForm::SetDisableSleepMode(bool on) {
    FSettings.DisableSleepMode = on;
    SetSleep(on);
}

void TmDROMainForm::StartPositionMonitor() {
    FToneFailureReported = false; // an operator's request: a tone that cannot start is told anew
    mTMRBuzzer->start();
}

void TmDROMainForm::Report(const QString& text) {
    if (FMessages.IsOpen())
        FDebugPane->AppendLine(text.toStdString());
    else
        FMessages.Show(text);
}

bool TmDROMainForm::Confirm(const QString& question) {
    return FMessages.Ask(question);
}

int TmDROMainForm::LoadSettings() {
    const TAppSettings loaded =
        LoadAppSettings(AppSettingsPath(FOptions.documentsFolder), SettingsDecimalSeparator());
    if (loaded.LoadProblem)
        Report(QString::fromStdString(*loaded.LoadProblem));
    // The colours and the wake-lock flags are never read back: every start uses its own.
    const auto colours = FSettings.WarnLevelColor;
    const auto wakeLock = FSettings.mWakeLockFlags;
    FSettings = loaded;
    FSettings.WarnLevelColor = colours;
    FSettings.mWakeLockFlags = wakeLock;
    FSettings.LoadProblem.reset();
    FDROController->SetAutoReconnect(FSettings.ReconnectAutomatically);
    ConnectionPage->ShowAutoReconnect(FSettings.ReconnectAutomatically);
    FDROController->SetBTDeviceAddress(FSettings.BTDeviceAddress);
    // the list was filled before the address was known
    ConnectionPage->SelectConfiguredDevice(FDROController->BTDeviceName(),
                                           FSettings.BTDeviceAddress);
    for (auto [key, size] :
         {std::pair{"FSHorDRO1", &FSettings.mFSHorDRO1},
          std::pair{"FSVerDRO1", &FSettings.mFSVerDRO1},
          std::pair{"FSHorAddInfo1", &FSettings.mFSHorAddInfo1},
          std::pair{"FSVerAddInfo1", &FSettings.mFSVerAddInfo1},
          std::pair{"FSHorDivider", &FSettings.mFSHorDivider},
          std::pair{"FSVerDivider", &FSettings.mFSVerDivider},
          std::pair{"PanelHeightDRO_Landscape", &FSettings.mPanelHeightDRO_Landscape},
          std::pair{"PanelHeightDRO_Portrait", &FSettings.mPanelHeightDRO_Portrait}})
        *size = UsableSize(key, *size);
    SetLcdLandscapeFontSize(FSettings.mFSHorDRO1, FSettings.mFSHorAddInfo1, FSettings.mFSHorDivider,
                            FSettings.mPanelHeightDRO_Landscape);
    return 0;
}

double TmDROMainForm::UsableSize(const char* key, double value) {
    const double usable = ClampReadoutSize(value);
    if (usable != value)
        FDebugPane->AppendLine(QStringLiteral("%1: %2=%3 is outside %4..%5, %6 is used")
                                   .arg(QLatin1String(cDROAppConfigFileName), QLatin1String(key),
                                        QString::number(value), QString::number(cMinReadoutSize),
                                        QString::number(cMaxReadoutSize), QString::number(usable))
                                   .toStdString());
    return usable;
}

int TmDROMainForm::SaveSettings() {
    FSettings.ReconnectAutomatically = FDROController->AutoReconnect();
    FSettings.BTDeviceAddress = FDROController->BTDeviceAddress();
    SaveAppSettings(AppSettingsPath(FOptions.documentsFolder), SettingsDecimalSeparator(),
                    FSettings);
    return 0;
}

void TmDROMainForm::closeEvent(QCloseEvent* event) {
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        FMessages.Show(QString::fromStdString(e.what())); // the window still closes
    }
    event->accept();
}

void TmDROMainForm::DROConnected(TDROController&, int ConnectionCode) {
    UpdateConnectionButtons();
    SetTextColor(mAxisItem[0].Divider, cColorGreen);
    if (ConnectionCode == DRO_LINK_BY_OPERATOR)
        CheckCompatibility();
    // An automatic reconnection is ours, not the operator's request: the monitor runs as it
    // did when the link was lost, nothing more.
    if (ConnectionCode == DRO_LINK_AUTOMATIC && std::exchange(FMonitorPausedByLoss, false))
        mTMRBuzzer->start();
}

void TmDROMainForm::DRODisconnected(TDROController&, int ConnectionCode) {
    FMonitorPausedByLoss =
        ConnectionCode == DRO_LINK_AUTOMATIC && (mTMRBuzzer->isActive() || FMonitorPausedByLoss);
    StopPositionMonitor();
    ShowDisconnected();
    UpdateConnectionButtons();
}

void TmDROMainForm::StopPositionMonitor() {
    mTMRBuzzer->stop();
    // No guidance from a position that is no longer measured.
    if (FTonePlayer)
        FTonePlayer->StopTone();
}

void TmDROMainForm::UpdateConnectionButtons() {
    ConnectionPage->ShowConnected(FDROController->isConnected());
}

void TmDROMainForm::Disconnect() {
    FIntents->Disconnect(); // the link's disconnected event brings the rest
}

int TmDROMainForm::CheckCompatibility() {
    TDeviceInfo dc;
    // Without the controller's versions there is no verdict: a silent controller is not
    // "compatible but different". The pane says why the verdict is missing.
    if (FDROController->GetDeviceInfo(dc) != DRO_SUCCESS) {
        FDeviceInfoPane->AppendLine("Version check: the controller did not answer");
        return 0;
    }
    std::uint16_t major = 0, minor = 0, patch = 0;
    GetAppVersion(major, minor, patch);
    std::string diagnosis;
    const int result = CompareVersions(major, minor, patch, dc.FirmwareMajorVersion,
                                       dc.FirmwareMinorVersion, dc.FirmwarePatchVersion, diagnosis);
    if (result < 0) {
        Report(QString::fromStdString(diagnosis));
        FStatusPane->AppendLine(diagnosis);
    }
    FDeviceInfoPane->AppendLine(diagnosis);
    return result;
}

void TmDROMainForm::DROW0CurrentChanged(TDROController&, TDROAxis&) {
    mAxisItem[mAxisSelIdx].W->setText(
        QString::number(FDROController->axis(mAxisSelIdx)->mGetCurrentW0Index()));
}
