// The page stack: every page has its place and its change-page action from the start, in the
// designed order. The pages the start-up itself needs (the main page, the connection page, the
// controller page and the debug page, whose panes receive the start-up's lines) are built with
// the window; every other page when it is first opened, so the widgets, pictures and fonts of a
// page nobody opens cost neither start-up time nor memory.

#include "DROMainForm.h"

#include "AboutPage.h"
#include "CalibrationPage.h"
#include "ConnectionPage.h"
#include "CustomDividerPage.h"
#include "DebugWinPage.h"
#include "DeviceInfoPage.h"
#include "DividerPage.h"
#include "DivisionRunPage.h"
#include "Keypad.h"
#include "MainPage.h"
#include "PositionMonitorPage.h"
#include "RawValuesPage.h"
#include "ReferencePage.h"
#include "SettingsListPage.h"
#include "SystemSettingsPage.h"
#include "TouchEntry.h"
#include "TransmissionPage.h"
#include "WorkPieceEditPage.h"
#include "WorkPieceListPage.h"

#include <QAction>
#include <QLayout>
#include <QStackedWidget>

namespace {

// One row of the page table: the object name the page must carry, the title on its tool bar, the
// page its back action opens (empty for no back action) and the object name of its change-page
// action.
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
    // the additions, after the original pages
    {"tabDivisionRun", "Division run", "tabMain", "ChangeActionTabDivisionRun"},
    {"tabCalibration", "One-turn calibration", "tabTransmission", "ChangeActionTabCalibration"},
};

// A linear search of the table. A name not in it yields the main page's entry, whose empty back
// target makes Place set no back action.
const TPageInfo& InfoOf(const QString& name) {
    for (const TPageInfo& info : kPages)
        if (name == QLatin1String(info.name))
            return info;
    return kPages[0];
}

} // namespace

// The order matters. Every slot and action exists before the first Place, because Place looks up
// the page's slot with at(), which throws for a name it lacks, and fetches the back action through
// ChangeAction.
void TmDROMainForm::BuildPages() {
    FTabList = new QStackedWidget(this);
    FTabList->setObjectName(QStringLiteral("tabList"));
    setCentralWidget(FTabList);
    // The window takes the size it is given: the pages fit themselves to it (the main page's
    // rows shrink, the other pages scroll), never the other way round.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    // Numbers and names are entered on the in-window keypad at the touch of a field.
    FKeypad = new TKeypad(this);
    // Must exist before the first Place, which attaches each page but the main page to it.
    FTouchEntry = new TTouchEntry(*FKeypad, this);

    // Each page not built with the window holds its place with an empty stand-in until then.
    for (const TPageInfo& info : kPages) {
        // Also the key of FPageSlots and FChangeActions, so a page's object name must match this
        // exactly for Place and EnsurePage to find its slot.
        const QString name = QString::fromLatin1(info.name);
        // Added in table order, so each page's index in the stack follows kPages, whichever page
        // is built first.
        auto* standIn = new QWidget(FTabList);
        standIn->setObjectName(name + QStringLiteral("_unbuilt"));
        FTabList->addWidget(standIn);
        // A plain QWidget here fails EnsurePage's cast to TPage, and that failure is how an
        // unbuilt page is told from a built one.
        FPageSlots[name] = standIn;
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(info.action));
        // Triggering a page's action builds the page first through EnsurePage; an error while
        // building is reported by the boundary, and the current page stays as it was.
        connect(action, &QAction::triggered, this,
                Guarded([this, name] { FTabList->setCurrentWidget(&EnsurePage(name)); }));
        FChangeActions[name] = action;
    }
    // Place runs before the assignment, so MainPage is still null while its own placement is in
    // progress.
    MainPage = Place(new TMainPage(FTabList));
    ConnectionPage = Place(new TConnectionPage(*this, FTabList));
    DeviceInfoPage = Place(new TDeviceInfoPage(*this, FTabList));
    DebugWinPage = Place(new TDebugWinPage(FTabList));
    // Set before currentChanged is connected, so the switches made while filling the stack never
    // reach tabListChange.
    FTabList->setCurrentWidget(MainPage);
    connect(FTabList, &QStackedWidget::currentChanged, this, Guarded([this] { tabListChange(); }));
    connect(MainPage->SettingsButton(), &QPushButton::clicked, this,
            Guarded([this] { btnSettingsClick(); }));
    ConnectExitButton();
}

template <class T> T* TmDROMainForm::Place(T* page) {
    QWidget* standIn = FPageSlots.at(page->objectName());
    FTabList->insertWidget(FTabList->indexOf(standIn), page);
    FTabList->removeWidget(standIn);
    delete standIn;
    FPageSlots[page->objectName()] = page;
    const TPageInfo& info = InfoOf(page->objectName());
    // tabMain and tabWxList have empty back targets and get no back action here.
    if (*info.backTo)
        page->SetBackAction(ChangeAction(QString::fromLatin1(info.backTo)));
    if (page != static_cast<QWidget*>(MainPage)) { // the rows have sizes of their own
        FitForTouch(page);
        FTouchEntry->Attach(page);
    }
    return page;
}

// A slot already holding a TPage is returned as it is. Otherwise the page is built by its name,
// and some names build a pair of pages.
TPage& TmDROMainForm::EnsurePage(const QString& name) {
    if (auto* page = dynamic_cast<TPage*>(FPageSlots.at(name)))
        return *page;
    if (name == QLatin1String("tabMainSettings"))
        return SettingsList();
    if (name == QLatin1String("tabTransmission"))
        return *Place(TransmissionPage = new TTransmissionPage(*this, FTabList));
    if (name == QLatin1String("tabPositionMonitor"))
        return *Place(PositionMonitorPage = new TPositionMonitorPage(*this, FTabList));
    // DividerPage builds both divider pages at once; afterwards the slot under either name holds a
    // built page, so the cast succeeds.
    if (name == QLatin1String("tabDivSel") || name == QLatin1String("tabCustomDivEdit")) {
        DividerPage();
        return *dynamic_cast<TPage*>(FPageSlots.at(name));
    }
    if (name == QLatin1String("tabDivisionRun"))
        return *Place(RunPage = new TDivisionRunPage(*this, FTabList));
    if (name == QLatin1String("tabCalibration"))
        return *Place(CalibrationPage = new TCalibrationPage(*this, FTabList));
    if (name == QLatin1String("tabInfo"))
        return *Place(AboutPage = new TAboutPage(*this, FTabList));
    // Filled with the stored sleep setting straight after it is built, before anything shows it.
    if (name == QLatin1String("tabANDROID")) {
        Place(SystemPage = new TSystemSettingsPage(*this, FTabList));
        SystemPage->ShowSleepSetting(FSettings.DisableSleepMode);
        return *SystemPage;
    }
    if (name == QLatin1String("tabSetR0"))
        return ReferencePage();
    if (name == QLatin1String("tabRawValues"))
        return *Place(RawValuesPage = new TRawValuesPage(*this, FTabList));
    // The edit page comes first because the list page is built with a reference to it; both slots
    // hold built pages after this.
    if (name == QLatin1String("tabWxList") || name == QLatin1String("tabWxItemEdit")) {
        WxItemEditPage = Place(new TWxItemEditPage(*this, FTabList));
        WxListPage = Place(new TWxListPage(*this, *WxItemEditPage, FTabList));
        return *dynamic_cast<TPage*>(FPageSlots.at(name));
    }
    // A page without content of its own ("tabSetW0"): its tool bar only.
    return *Place(new TPage(name, QString::fromUtf8(InfoOf(name).title), FTabList));
}

// Built once. Each entry that opens a page built on demand first calls EnsurePage, so the page
// pointer is set before its click handler runs.
TSettingsListPage& TmDROMainForm::SettingsList() {
    if (SettingsPage)
        return *SettingsPage;
    SettingsPage = Place(new TSettingsListPage(FTabList));
    // Shows the controller buzzer state the link holds at the moment the list is built.
    SettingsPage->ShowControllerBuzzer(FDROController->ControllerBuzzer());
    // For entries whose page needs no filling: the entry only triggers the page's change action.
    const auto opens = [this](const char* entry, const char* page) {
        SettingsPage->OnEntry(QString::fromLatin1(entry), Guarded([this, page] {
                                  ChangeAction(QString::fromLatin1(page))->trigger();
                              }));
    };
    opens("lbiConnection", "tabConnection");
    opens("lbiDebugWin", "tabDebugwin");
    SettingsPage->OnEntry(QStringLiteral("lbiRawValueTabWin"), Guarded([this] {
                              EnsurePage(QStringLiteral("tabRawValues"));
                              RawValuesPage->lbiRawValueTabWinClick();
                          }));
    SettingsPage->OnEntry(QStringLiteral("ListBoxItem21"), Guarded([this] {
                              EnsurePage(QStringLiteral("tabInfo"));
                              AboutPage->ListBoxItem21Click();
                          }));
    SettingsPage->OnEntry(QStringLiteral("lbiDevice"),
                          Guarded([this] { DeviceInfoPage->lbiDeviceClick(); }));
    SettingsPage->OnEntry(QStringLiteral("lbiTransmission"), Guarded([this] {
                              EnsurePage(QStringLiteral("tabTransmission"));
                              TransmissionPage->lbiTransmissionClick();
                          }));
    SettingsPage->OnEntry(QStringLiteral("libPositionMonitor"), Guarded([this] {
                              EnsurePage(QStringLiteral("tabPositionMonitor"));
                              PositionMonitorPage->pgPositionMonitorClick();
                          }));
    // This handler receives the switch's bool, so it wraps the call in RunGuarded rather than
    // taking a void slot from Guarded.
    SettingsPage->OnControllerBuzzer(
        [this](bool on) { RunGuarded([this, on] { FDROController->SetControllerBuzzer(on); }); });
    SettingsPage->OnEntry(QStringLiteral("lbiAndroidSettings"), Guarded([this] {
                              EnsurePage(QStringLiteral("tabANDROID"));
                              SystemPage->lbiAndroidSettingsClick();
                          }));
    return *SettingsPage;
}

// Builds the reference page on its first request and returns the same page after that.
TSetR0Page& TmDROMainForm::ReferencePage() {
    if (!SetR0Page)
        Place(SetR0Page = new TSetR0Page(*this, FTabList));
    return *SetR0Page;
}

// The custom divider page is built first, because the selection page takes it, and it is then
// handed the selection page's custom entry.
TDivSelPage& TmDROMainForm::DividerPage() {
    if (!DivSelPage) {
        CustomDivEditPage = Place(new TCustomDivEditPage(*this, FTabList));
        DivSelPage = Place(new TDivSelPage(*this, *CustomDivEditPage, FTabList));
        CustomDivEditPage->SetCustomItem(DivSelPage->lbiCustomDivider);
    }
    return *DivSelPage;
}

// A name without an action does nothing.
void TmDROMainForm::ShowPage(const QString& page) {
    if (QAction* action = ChangeAction(page))
        action->trigger();
}

// Checks in this order: row 0's buttons, then the calibration page, then the settings entries. Any
// other name simply switches to its page without filling it.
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
    // The click runs the same handler as the operator's touch on row 0's button.
    if (const auto button = rowButtons.find(page); button != rowButtons.end()) {
        button->second->click();
        return;
    }
    // EnsurePage comes first so that CalibrationPage is set before Open is called on it.
    if (page == QLatin1String("tabCalibration")) { // for the selected axis, no marks yet
        EnsurePage(page);
        CalibrationPage->Open();
        ShowPage(page);
        return;
    }
    const auto entry = kEntries.find(page);
    if (entry == kEntries.end()) {
        ShowPage(page);
        return;
    }
    // The settings action builds the list when needed and shows it; the entry's click then fills
    // its page and opens it.
    btnSettingsClick();
    SettingsList().ClickEntry(entry->second);
}

// Returns null for an unknown name. ShowPage checks for this, while btnSettingsClick and the
// list's entries call trigger() on the result directly with names taken from the table.
QAction* TmDROMainForm::ChangeAction(const QString& page) const {
    const auto found = FChangeActions.find(page);
    return found == FChangeActions.end() ? nullptr : found->second;
}
