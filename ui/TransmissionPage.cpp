/*
 * Edits one transmission shared by all three axes. The constructor builds the form and adds the
 * save button and a calibrate button (which opens the calibration page) as page actions. It
 * inserts the read-out choices panel and sets the ranges, names and units of the number boxes.
 * lbiTransmissionClick loads the editors from the controller intents and the choices from the
 * host, then shows the page. Saving reads every field, passes the read-out choices to the host and
 * then the transmission to the intents. Both buttons run through host.Guarded.
 */
#include "TransmissionPage.h"

#include "AppSettings.h"
#include "ControllerIntents.h"
#include "PageHost.h"
#include "ReadOutChoices.h"

TTransmissionPage::TTransmissionPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabTransmission"), QStringLiteral("Transmission settings"), parent),
      FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnSaveTransmissionSettings);
    // The save group stays hidden; its button is already among the page's actions.
    ui.grpSaveTransmission->hide();
    auto* calibrate = new QPushButton(QStringLiteral("calibrate one turn"), this);
    calibrate->setObjectName(QStringLiteral("btnCalibrate"));
    AddAction(calibrate);
    connect(calibrate, &QPushButton::clicked, this,
            host.Guarded([this] { FHost.OpenPage(QStringLiteral("tabCalibration")); }));
    FChoices = new TReadOutChoices(Content());
    // Index 1 places the choices panel right after the layout's first item.
    ui.TransmissionPageLayout->insertWidget(1, FChoices);
    // Resolution starts at 1, and 0 decimals keeps it a whole number.
    ui.nbEncoderResolution->SetRange(1, cMaxEncoderResolution, 0);
    ui.nbEncoderResolution->SetFieldName(QStringLiteral("Encoder resolution"));
    ui.nbEncoderResolution->SetUnit(ui.lblEncoderResolutionUnit->text());
    // Both gear values take signed whole numbers up to ±100000 in the box.
    ui.nbGearNumerator->SetRange(-100000, 100000, 0);
    ui.nbGearNumerator->SetFieldName(QStringLiteral("Gear numerator"));
    ui.nbGearNumerator->SetUnit(ui.lblGearNumeratorUnit->text());
    ui.nbGearDenominator->SetRange(-100000, 100000, 0);
    ui.nbGearDenominator->SetFieldName(QStringLiteral("Gear denominator"));
    ui.nbGearDenominator->SetUnit(ui.lblGearDenominatorUnit->text());
    const std::pair<QLineEdit*, QLabel*> texts[] = {
        {ui.edAx0TransmUnit, ui.lblAx0TransmUnit},
        {ui.edAx0TransmUnitShort, ui.lblAx0TransmUnitShort},
        {ui.edLCDxValueFormat, ui.lblLCDxValueFormat},
        {ui.edLCDxDividerFormat, ui.lblLCDxDividerFormat}};
    // Each text field is named after its caption; the touch keypad uses the accessible name as the
    // field's name.
    for (const auto& [field, caption] : texts)
        field->setAccessibleName(caption->text());
    connect(ui.btnSaveTransmissionSettings, &QPushButton::clicked, this,
            host.Guarded([this] { btnSaveTransmissionSettingsClick(); }));
}

void TTransmissionPage::lbiTransmissionClick() {
    for (int axis = 0; axis < 3; ++axis) {
        const TTransmission& t = FHost.Intents().Axis(axis).mGetTransmission();
        ui.nbEncoderResolution->SetIntValue(t.EncoderResolution);
        ui.nbGearNumerator->SetIntValue(t.Numerator);
        ui.nbGearDenominator->SetIntValue(t.Denominator);
        ui.edAx0TransmUnit->setText(QString::fromStdString(t.UnitText));
        ui.edAx0TransmUnitShort->setText(QString::fromStdString(t.UnitTextShort));
        ui.edLCDxValueFormat->setText(QString::fromStdString(t.LCDValueFormat));
        ui.edLCDxDividerFormat->setText(QString::fromStdString(t.LCDDividerFormat));
    }
    // The axis names shown in the choices come from the host's row labels for axes 0..2.
    std::array<QString, 3> names;
    for (int axis = 0; axis < 3; ++axis)
        names[static_cast<std::size_t>(axis)] = FHost.Row(axis).Name->text();
    FChoices->Fill(names, FHost.AppSettings().AngleDms, FHost.AppSettings().Approach);
    FHost.ShowPage(QStringLiteral("tabTransmission"));
}

void TTransmissionPage::btnSaveTransmissionSettingsClick() {
    TTransmissionEntry entry; // every field read first: a bad one stops the save here
    entry.EncoderResolution = ui.nbEncoderResolution->IntValue();
    entry.Denominator = ui.nbGearDenominator->IntValue();
    entry.Numerator = ui.nbGearNumerator->IntValue();
    entry.UnitText = ui.edAx0TransmUnit->text().toStdString();
    entry.UnitTextShort = ui.edAx0TransmUnitShort->text().toStdString();
    entry.LCDValueFormat = ui.edLCDxValueFormat->text().toStdString();
    entry.LCDDividerFormat = ui.edLCDxDividerFormat->text().toStdString();
    // the panel's own choices first: they hold whatever the controller makes of the rest
    FHost.SetReadOutChoices(FChoices->Dms(), FChoices->Approach());
    // The read-out choices are set before the transmission, so they are stored even when the
    // transmission is refused.
    FHost.Intents().SetTransmission(entry);
}
