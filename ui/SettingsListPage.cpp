/*
 * Builds the settings list from a fixed table. Headers are bold and cannot be selected, and each
 * entry carries its name in a user data role. A click looks that name up in the handler map filled
 * by OnEntry. The buzzer row shows an embedded checkbox instead of text: its clicks go to the
 * OnControllerBuzzer handler, and ShowControllerBuzzer sets it without signals.
 */
#include "SettingsListPage.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
struct TEntry {
    const char* name; // empty: a group header
    const char* text;
};
// The table's order is the order on screen; the last header has no entries below it.
const TEntry kEntries[] = {
    {"", "DRO parameters"},
    {"lbiTransmission", "Transmission"},
    {"libPositionMonitor", "Position monitor"},
    {"lbiControllerBuzzer", "Use controller buzzer"},
    {"", "Device settings"},
    {"lbiConnection", "Connection"},
    {"lbiDevice", "Controller"},
    {"", "ANDROID"},
    {"lbiAndroidSettings", "System settings"},
    {"lbiRawValueTabWin", "Raw values"},
    {"lbiDebugWin", "Debug window"},
    {"ListBoxItem21", "About"},
    {"", "Application information"},
};
// Entry names are stored under this role; headers carry none, so clicking one yields an empty
// name.
constexpr int kEntryRole = Qt::UserRole;
constexpr int kEntryHeight = 34;
constexpr int kEntryFontPixels = 17;
} // namespace

TSettingsListPage::TSettingsListPage(QWidget* parent)
    : TPage(QStringLiteral("tabMainSettings"), QStringLiteral("Settings"), parent,
            TScrolling::Content), // the list scrolls itself
      lbSettings(new QListWidget(Content())), swControllerBuzzer(new QCheckBox(lbSettings)) {
    lbSettings->setObjectName(QStringLiteral("lbSettings"));
    swControllerBuzzer->setObjectName(QStringLiteral("swControllerBuzzer"));
    auto* layout = new QVBoxLayout(Content());
    layout->addWidget(lbSettings);
    // Rows a finger can hit, in letters readable at arm's length.
    QFont font = lbSettings->font();
    font.setPixelSize(kEntryFontPixels);
    lbSettings->setFont(font);
    swControllerBuzzer->setFont(font);
    for (const TEntry& e : kEntries) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.text), lbSettings);
        item->setSizeHint(QSize(0, kEntryHeight));
        // An empty name, i.e. a first character of NUL, marks a header.
        if (!*e.name) {
            QFont bold = font;
            bold.setBold(true);
            item->setFont(bold);
            // With no flags the header cannot be selected or enabled.
            item->setFlags(Qt::NoItemFlags);
            continue;
        }
        item->setData(kEntryRole, QString::fromLatin1(e.name));
        if (QLatin1String(e.name) == QLatin1String("lbiControllerBuzzer")) {
            // The item's own text is cleared so it does not show behind the checkbox.
            item->setText(QString());
            swControllerBuzzer->setText(QString::fromUtf8(e.text));
            lbSettings->setItemWidget(item, swControllerBuzzer);
        }
    }
    connect(lbSettings, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ClickEntry(item->data(kEntryRole).toString()); });
}

void TSettingsListPage::OnEntry(const QString& entry, std::function<void()> handler) {
    // A second call for the same entry replaces the first handler.
    FHandlers[entry] = std::move(handler);
}

void TSettingsListPage::ClickEntry(const QString& entry) {
    const auto handler = FHandlers.find(entry);
    // Unknown entries and empty handlers do nothing.
    if (handler != FHandlers.end() && handler->second)
        handler->second();
}

void TSettingsListPage::ShowControllerBuzzer(bool on) {
    // No signal, such as toggled, goes out while the stored preference is shown.
    const QSignalBlocker blocker(swControllerBuzzer);
    swControllerBuzzer->setChecked(on);
}

void TSettingsListPage::OnControllerBuzzer(std::function<void(bool on)> handler) {
    // clicked comes only from a press or click(), never from setChecked; each call adds another
    // connection, so handlers accumulate.
    connect(swControllerBuzzer, &QCheckBox::clicked, this,
            [this, handler = std::move(handler)] { handler(swControllerBuzzer->isChecked()); });
}
