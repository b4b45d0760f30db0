#include "DROMainForm.h"

#include "AboutPage.h"
#include "AppSettings.h"
#include "ConnectionPage.h"
#include "CustomDividerPage.h"
#include "DebugWinPage.h"
#include "DeviceInfoPage.h"
#include "DividerPage.h"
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
    FDeviceInfoPane = std::make_unique<TPlainTextPane>(DeviceInfoPage->ui.meDeviceInfoDebug);
    FDebugPane = std::make_unique<TPlainTextPane>(MainPage->ui.meDebug2);
    FComDebugPane = std::make_unique<TPlainTextPane>(DebugWinPage->ui.meComDebugWin);
    FStatusPane = std::make_unique<TPlainTextPane>(MainPage->ui.meDebug);
    if (FOptions.simulated) {
        MainPage->ui.lblSimulation->show();
        FStatusPane->AppendLine("Demo: the controller is simulated");
    }

    // 1. rows
    const Ui::MainPage& m = MainPage->ui;
    mAxisItem[0] = {m.btnAxisName0, m.btnAxisValue0, m.btnAxisBuzzer0,     m.btnAxisUnit0,
                    m.btnAxisW0,    m.btnAxisDiv0,   m.btnAxisShiftEnable0};
    mAxisItem[1] = {m.btnAxisName1, m.btnAxisValue1, m.btnAxisBuzzer1,     m.btnAxisUnit1,
                    m.btnAxisW1,    m.btnAxisDiv1,   m.btnAxisShiftEnable1};
    mAxisItem[2] = {m.btnAxisName2, m.btnAxisValue2, m.btnAxisBuzzer2,     m.btnAxisUnit2,
                    m.btnAxisW2,    m.btnAxisDiv2,   m.btnAxisShiftEnable2};
    mAxisPanel = {m.pnlAxis0, m.pnlAxis1, m.pnlAxis2};
    MainPage->ConnectRows(*this, *SetR0Page, *DivSelPage);
    for (const TAxisItem& item : mAxisItem)
        connect(item.Buzzer, &QPushButton::clicked, this,
                Guarded([this, sender = item.Buzzer] { btnAxisBuzzer0Click(sender); }));
    mAxisSecondLine = {m.pnlAxis01, m.pnlAxis11, m.pnlAxis21};
    // 2.-3. the controller link, which loads DROconfig.ini
    FDROController = std::make_unique<TDROController>(bluetooth, FOptions.documentsFolder);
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
    WarnLevelColor = {0xFF00FF00, 0xFFFFFF00, 0xFFFF0000};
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
    SystemPage->ui.swDisableSleepMode->setChecked(DisableSleepMode);
    if (DisableSleepMode)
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
    SettingsPage->swControllerBuzzer->setChecked(FDROController->ControllerBuzzer());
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
    FDROController.reset();  // saves DROconfig.ini, buzzer of axis 0 off, link closed
}

void TmDROMainForm::RunGuarded(const std::function<void()>& handler) {
    ++FGuardDepth;
    try {
        handler();
    } catch (const std::exception& e) {
        Report(QString::fromStdString(e.what()));
    }
    // After the action's last request: a settings file that could not be written on its way.
    if (--FGuardDepth == 0 && FDROController)
        if (const auto error = FDROController->TakeSettingsSaveError())
            Report(QString::fromStdString(*error));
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
    connect(MainPage->ui.btnSettings, &QPushButton::clicked, this,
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
    connect(SettingsPage->swControllerBuzzer, &QCheckBox::clicked, this, Guarded([this] {
                FDROController->SetControllerBuzzer(SettingsPage->swControllerBuzzer->isChecked());
            }));
    SettingsPage->OnEntry(QStringLiteral("lbiAndroidSettings"),
                          Guarded([this] { SystemPage->lbiAndroidSettingsClick(); }));
}

QAction* TmDROMainForm::ChangeAction(const QString& page) const {
    const auto found = FChangeActions.find(page);
    return found == FChangeActions.end() ? nullptr : found->second;
}

void TmDROMainForm::ReportSettingsError(const std::exception& e) {
    FMessages.Show(QString::fromStdString(e.what()));
}

int TmDROMainForm::LoadSettings() {
    const TAppSettings s =
        LoadAppSettings(AppSettingsPath(FOptions.documentsFolder), SettingsDecimalSeparator());
    if (s.LoadProblem)
        Report(QString::fromStdString(*s.LoadProblem));
    DisableSleepMode = s.DisableSleepMode;
    FDROController->SetAutoReconnect(s.ReconnectAutomatically);
    FDROController->SetBTDeviceAddress(s.BTDeviceAddress);
    ConnectionPage->SelectConfiguredDevice(); // the list was filled before the address was known
    ConnectionPage->ui.swReconnect->setChecked(s.ReconnectAutomatically);
    mFSHorDRO1 = UsableSize("FSHorDRO1", s.FSHorDRO1);
    mFSVerDRO1 = UsableSize("FSVerDRO1", s.FSVerDRO1);
    mFSHorAddInfo1 = UsableSize("FSHorAddInfo1", s.FSHorAddInfo1);
    mFSVerAddInfo1 = UsableSize("FSVerAddInfo1", s.FSVerAddInfo1);
    mFSHorDivider = UsableSize("FSHorDivider", s.FSHorDivider);
    mFSVerDivider = UsableSize("FSVerDivider", s.FSVerDivider);
    mPanelHeightDRO_Landscape = UsableSize("PanelHeightDRO_Landscape", s.PanelHeightDRO_Landscape);
    mPanelHeightDRO_Portrait = UsableSize("PanelHeightDRO_Portrait", s.PanelHeightDRO_Portrait);
    SetLcdLandscapeFontSize(mFSHorDRO1, mFSHorAddInfo1, mFSHorDivider, mPanelHeightDRO_Landscape);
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
    TAppSettings s;
    s.FSHorDRO1 = mFSHorDRO1;
    s.FSVerDRO1 = mFSVerDRO1;
    s.FSHorAddInfo1 = mFSHorAddInfo1;
    s.FSVerAddInfo1 = mFSVerAddInfo1;
    s.FSHorDivider = mFSHorDivider;
    s.FSVerDivider = mFSVerDivider;
    s.PanelHeightDRO_Landscape = mPanelHeightDRO_Landscape;
    s.PanelHeightDRO_Portrait = mPanelHeightDRO_Portrait;
    s.DisableSleepMode = DisableSleepMode;
    s.ReconnectAutomatically = FDROController->AutoReconnect();
    s.BTDeviceAddress = FDROController->BTDeviceAddress();
    s.WakeLockFlags = mWakeLockFlags;
    s.WarnLevelColor = WarnLevelColor;
    SaveAppSettings(AppSettingsPath(FOptions.documentsFolder), SettingsDecimalSeparator(), s);
    return 0;
}

void TmDROMainForm::closeEvent(QCloseEvent* event) {
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        ReportSettingsError(e); // the window still closes; the old file stays intact
    }
    event->accept();
}

void TmDROMainForm::DROConnected(TDROController&, int ConnectionCode) {
    UpdateConnectionButtons();
    if (ConnectionCode == DRO_LINK_AUTOMATIC) {
        // Back after a lost link: what the operator's connect had started, and the monitor as
        // it was when the link was lost (the reconnection is ours, not the operator's request).
        SetTextColor(mAxisItem[0].Divider, cColorGreen);
        if (std::exchange(FMonitorPausedByLoss, false))
            mTMRBuzzer->start();
    }
}

void TmDROMainForm::DRODisconnected(TDROController&, int ConnectionCode) {
    if (ConnectionCode == DRO_LINK_AUTOMATIC && mTMRBuzzer->isActive())
        FMonitorPausedByLoss = true;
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
    const bool connected = FDROController->isConnected();
    ConnectionPage->ui.btnConnect->setEnabled(!connected);
    ConnectionPage->ui.btnDisconnect->setEnabled(connected);
}

void TmDROMainForm::Disconnect() {
    FMonitorPausedByLoss = false; // the operator ended the link: nothing is to come back
    FDROController->Disconnect();
    StopPositionMonitor();
    ShowDisconnected();
    UpdateConnectionButtons();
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
