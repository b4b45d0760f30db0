/*
 * Edits the position monitor's three warn levels and buzzer frequencies in six number boxes. The
 * constructor gives the boxes their ranges, names and units and connects the save button through
 * the host's guard. pgPositionMonitorClick fills the boxes from the axes' stored thousandths and
 * opens the page. The save handler converts the boxes back to thousandths and hands all six values
 * to the controller intents in one call.
 */
#include "PositionMonitorPage.h"

#include "ControllerIntents.h"
#include "PageHost.h"
#include "Rounding.h"

#include <array>

TPositionMonitorPage::TPositionMonitorPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabPositionMonitor"), QStringLiteral("Position monitor settings"),
            parent),
      FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnSavePositionMonitorSettings);
    // Saving is reached through the page action added above; the designed form's save group stays
    // hidden.
    ui.grpSavePositionMonitor->hide();
    FLevels = {ui.nbWarnlevel0, ui.nbWarnlevel1, ui.nbWarnlevel2};
    FFrequencies = {ui.nbBuzzerFrequency0, ui.nbBuzzerFrequency1, ui.nbBuzzerFrequency2};
    const QString groups[] = {QStringLiteral("finest"), QStringLiteral("fine"),
                              QStringLiteral("rough")};
    for (int level = 0; level < 3; ++level) {
        FLevels[level]->SetRange(0.00001, 359.99, 5);
        FLevels[level]->SetFieldName(QStringLiteral("Warn level ") + groups[level]);
        // Level 0's frequency starts at 0.001 Hz, levels 1 and 2 at 0.00001 Hz; all have five
        // decimals.
        FFrequencies[level]->SetRange(level == 0 ? 0.001 : 0.00001, cMaxBuzzerFrequency, 5);
        FFrequencies[level]->SetFieldName(QStringLiteral("Buzzer frequency ") + groups[level]);
        FFrequencies[level]->SetUnit(QStringLiteral("Hz"));
    }
    connect(ui.btnSavePositionMonitorSettings, &QPushButton::clicked, this,
            host.Guarded([this] { btnSavePositionMonitorSettingsClick(); }));
}

void TPositionMonitorPage::pgPositionMonitorClick() {
    QLabel* const units[] = {ui.lblAx0WarnLeve0Unit, ui.lblAx0WarnLeve1Unit,
                             ui.lblAx0WarnLeve2Unit};
    for (int axis = 0; axis < 3; ++axis) {
        const TDROAxis& a = FHost.Intents().Axis(axis);
        const TPositionMonitor& monitor = *a.Params().PositionMonitor;
        for (int level = 0; level < 3; ++level) {
            // Stored in thousandths: a Deviation of 1500 shows as 1.5.
            FLevels[level]->SetValue(monitor.WarnLevel[level].Deviation / 1000.0);
            FFrequencies[level]->SetValue(monitor.WarnLevel[level].Frequency / 1000.0);
            // Each axis overwrites the boxes and the unit labels, so axis 2's values and unit are
            // what remain.
            units[level]->setText(QString::fromStdString(a.mGetTransmission().UnitText));
            FLevels[level]->SetUnit(units[level]->text());
        }
    }
    FHost.ShowPage(QStringLiteral("tabPositionMonitor"));
}

void TPositionMonitorPage::btnSavePositionMonitorSettingsClick() {
    // Thousandths, halves to even; the fields' limits keep typed values inside 32 bits, the
    // checked conversion stays as the backstop. Every field is read, in the order of the page,
    // before any axis changes.
    std::array<std::uint32_t, 3> deviation{};
    std::array<std::int32_t, 3> frequency{};
    // Deviations go through the 64-bit rounding and are then cast to unsigned 32 bits; e.g. 359.99
    // gives 359990.
    for (int level = 0; level < 3; ++level)
        deviation[level] = static_cast<std::uint32_t>(
            RoundToInt64(FLevels[level]->Value() * 1000.0, "Warn level"));
    // The second argument labels the field for the checked conversion.
    for (int level = 0; level < 3; ++level)
        frequency[level] = RoundToInt32(FFrequencies[level]->Value() * 1000.0, "Buzzer frequency");
    // The same three-element arrays serve all three axes.
    FHost.Intents().SetMonitorLevels(deviation, frequency);
}
