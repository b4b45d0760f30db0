#include "DROMainForm.h"

#include "AboutPage.h"
#include "AppSettings.h"
#include "ConnectionPage.h"
#include "CustomDividerPage.h"
#include "DebugWinPage.h"
#include "DeviceInfoPage.h"
#include "DividerPage.h"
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

namespace {

struct TPageInfo {
    const char* name;
    const char* title;
    const char* backTo;
    const char* action;
};

// The page stack, in order, with each page's title, back target and change-page action.
const TPageInfo kPages[] = {
    {"tabMain", "", "", "ChangeActionTabMain"},
    {"tabMainSettings", "Settings", "tabMain", "ChangeActionTabMainSettings"},
    {"tabConnection", "Connection details", "tabMainSettings", "ChangeActionTabConnection"},
    {"tabTransmission", "Transmission settings", "tabMainSettings", "ChangeActionTabTransmission"},
    {"tabPositionMonitor", "Position monitor settings", "tabMainSettings",
     "ChangeActionTabPositionMonitor"},
    {"tabDeviceInformation", "Controller", "tabMainSettings", "ChangeActionTabDeviceInfo"},
    {"tabDivSel", "Divider settings", "tabMain", "ChangeActionTabDivSel"},
    {"tabInfo", "Information", "tabMainSettings", "ChangeActionTabAbout"},
    {"tabANDROID", "System settings", "tabMainSettings", "ChangeActionTabAndroidSettings"},
    {"tabDebugwin", "Communiation debug", "tabMain", "ChangeActionTabDebugWin"},
    {"tabSetW0", "Work piece", "tabMain", "ChangeActionTabSetW0"},
    {"tabSetR0", "Reference Point", "tabMain", "ChangeActionTabSetR0x"},
    {"tabRawValues", "Raw values", "tabMain", "ChangeActionTabRawValues"},
    {"tabWxItemEdit", "Work piece zero point settings", "tabWxList", "ChangeActionTabWxEdit"},
    // Leaving the list applies the highlighted piece: its own back handler, not an action.
    {"tabWxList", "Work piece zero points", "", "ChangeActionTabWxList"},
    {"tabCustomDivEdit", "Divider settings", "tabDivSel", "ChangeActionTabCustomDivValue"},
};

} // namespace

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
    MainPage->ConnectRows(*this, *SetR0Page, *DivSelPage);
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
    // 13. the stored sleep setting, shown and in force
    SystemPage->ShowSleepSetting(FSettings.DisableSleepMode);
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
    // 18.
    SettingsPage->ShowControllerBuzzer(FDROController->ControllerBuzzer());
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

void TmDROMainForm::ShowPage(const QString& page) {
    if (QAction* action = ChangeAction(page))
        action->trigger();
}

void TmDROMainForm::OpenPage(const QString& page) {
    static const std::map<QString, QString> kEntries = {
        {QStringLiteral("tabConnection"), QStringLiteral("lbiConnection")},
        {QStringLiteral("tabDeviceInformation"), QStringLiteral("lbiDevice")},
        {QStringLiteral("tabTransmission"), QStringLiteral("lbiTransmission")},
        {QStringLiteral("tabPositionMonitor"), QStringLiteral("libPositionMonitor")},
        {QStringLiteral("tabANDROID"), QStringLiteral("lbiAndroidSettings")},
        {QStringLiteral("tabRawValues"), QStringLiteral("lbiRawValueTabWin")},
        {QStringLiteral("tabDebugwin"), QStringLiteral("lbiDebugWin")},
        {QStringLiteral("tabInfo"), QStringLiteral("ListBoxItem21")}};
    // Pages of an axis open from row 0's buttons, which fill them first.
    const std::map<QString, QPushButton*> rowButtons = {
        {QStringLiteral("tabSetR0"), mAxisItem[0].Name},
        {QStringLiteral("tabWxList"), mAxisItem[0].W},
        {QStringLiteral("tabDivSel"), mAxisItem[0].Divider}};
    if (const auto button = rowButtons.find(page); button != rowButtons.end()) {
        button->second->click();
        return;
    }
    const auto entry = kEntries.find(page);
    if (entry == kEntries.end()) {
        ShowPage(page);
        return;
    }
    btnSettingsClick();
    SettingsPage->ClickEntry(entry->second);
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

void TmDROMainForm::BuildPages() {
    FTabList = new QStackedWidget(this);
    FTabList->setObjectName(QStringLiteral("tabList"));
    setCentralWidget(FTabList);
    // The window takes the size it is given: the pages fit themselves to it (the main page's
    // rows shrink, the other pages scroll), never the other way round.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    MainPage = new TMainPage(FTabList);
    SettingsPage = new TSettingsListPage(FTabList);
    ConnectionPage = new TConnectionPage(*this, FTabList);
    WxItemEditPage = new TWxItemEditPage(*this, FTabList);
    WxListPage = new TWxListPage(*this, *WxItemEditPage, FTabList);
    DeviceInfoPage = new TDeviceInfoPage(*this, FTabList);
    CustomDivEditPage = new TCustomDivEditPage(*this, FTabList);
    DivSelPage = new TDivSelPage(*this, *CustomDivEditPage, FTabList);
    CustomDivEditPage->SetCustomItem(DivSelPage->lbiCustomDivider);
    TransmissionPage = new TTransmissionPage(*this, FTabList);
    SystemPage = new TSystemSettingsPage(*this, FTabList);
    DebugWinPage = new TDebugWinPage(FTabList);
    SetR0Page = new TSetR0Page(*this, FTabList);
    PositionMonitorPage = new TPositionMonitorPage(*this, FTabList);
    RawValuesPage = new TRawValuesPage(*this, FTabList);
    AboutPage = new TAboutPage(*this, FTabList);
    const std::map<QString, TPage*> built = {
        {QStringLiteral("tabMain"), MainPage},
        {QStringLiteral("tabMainSettings"), SettingsPage},
        {QStringLiteral("tabConnection"), ConnectionPage},
        {QStringLiteral("tabDeviceInformation"), DeviceInfoPage},
        {QStringLiteral("tabDivSel"), DivSelPage},
        {QStringLiteral("tabCustomDivEdit"), CustomDivEditPage},
        {QStringLiteral("tabTransmission"), TransmissionPage},
        {QStringLiteral("tabANDROID"), SystemPage},
        {QStringLiteral("tabDebugwin"), DebugWinPage},
        {QStringLiteral("tabSetR0"), SetR0Page},
        {QStringLiteral("tabPositionMonitor"), PositionMonitorPage},
        {QStringLiteral("tabWxList"), WxListPage},
        {QStringLiteral("tabWxItemEdit"), WxItemEditPage},
        {QStringLiteral("tabRawValues"), RawValuesPage},
        {QStringLiteral("tabInfo"), AboutPage}};
    for (const TPageInfo& info : kPages) {
        const QString name = QString::fromLatin1(info.name);
        const auto found = built.find(name);
        TPage* page = found != built.end()
                          ? found->second
                          : new TPage(name, QString::fromUtf8(info.title), FTabList);
        FTabList->addWidget(page);
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(info.action));
        connect(action, &QAction::triggered, this,
                [this, page] { FTabList->setCurrentWidget(page); });
        FChangeActions[name] = action;
    }
    for (const TPageInfo& info : kPages)
        if (*info.backTo)
            static_cast<TPage*>(FTabList->findChild<QWidget*>(QString::fromLatin1(info.name)))
                ->SetBackAction(ChangeAction(QString::fromLatin1(info.backTo)));
    FTabList->setCurrentWidget(MainPage);
    connect(FTabList, &QStackedWidget::currentChanged, this, Guarded([this] { tabListChange(); }));
    connect(MainPage->SettingsButton(), &QPushButton::clicked, this,
            Guarded([this] { btnSettingsClick(); }));
    ConnectExitButton();
    const auto opens = [this](const char* entry, const char* page) {
        SettingsPage->OnEntry(QString::fromLatin1(entry), Guarded([this, page] {
                                  ChangeAction(QString::fromLatin1(page))->trigger();
                              }));
    };
    opens("lbiConnection", "tabConnection");
    opens("lbiDebugWin", "tabDebugwin");
    SettingsPage->OnEntry(QStringLiteral("lbiRawValueTabWin"),
                          Guarded([this] { RawValuesPage->lbiRawValueTabWinClick(); }));
    SettingsPage->OnEntry(QStringLiteral("ListBoxItem21"),
                          Guarded([this] { AboutPage->ListBoxItem21Click(); }));
    SettingsPage->OnEntry(QStringLiteral("lbiDevice"),
                          Guarded([this] { DeviceInfoPage->lbiDeviceClick(); }));
    SettingsPage->OnEntry(QStringLiteral("lbiTransmission"),
                          Guarded([this] { TransmissionPage->lbiTransmissionClick(); }));
    SettingsPage->OnEntry(QStringLiteral("libPositionMonitor"),
                          Guarded([this] { PositionMonitorPage->pgPositionMonitorClick(); }));
    SettingsPage->OnControllerBuzzer(
        [this](bool on) { RunGuarded([this, on] { FDROController->SetControllerBuzzer(on); }); });
    SettingsPage->OnEntry(QStringLiteral("lbiAndroidSettings"),
                          Guarded([this] { SystemPage->lbiAndroidSettingsClick(); }));
}

QAction* TmDROMainForm::ChangeAction(const QString& page) const {
    const auto found = FChangeActions.find(page);
    return found == FChangeActions.end() ? nullptr : found->second;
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
