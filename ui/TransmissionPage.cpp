#include "TransmissionPage.h"

#include "DROController.h"
#include "PageHost.h"

#include <stdexcept>

TTransmissionPage::TTransmissionPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabTransmission"), QStringLiteral("Transmission settings"), parent),
      FHost(host) {
    ui.setupUi(Content());
    ui.nbEncoderResolution->SetRange(1, 1000000, 0);
    ui.nbEncoderResolution->SetFieldName(QStringLiteral("Encoder resolution"));
    ui.nbGearNumerator->SetRange(-100000, 100000, 0);
    ui.nbGearNumerator->SetFieldName(QStringLiteral("Gear numerator"));
    ui.nbGearDenominator->SetRange(-100000, 100000, 0);
    ui.nbGearDenominator->SetFieldName(QStringLiteral("Gear denominator"));
    connect(ui.btnSaveTransmissionSettings, &QPushButton::clicked, this,
            host.Guarded([this] { btnSaveTransmissionSettingsClick(); }));
}

void TTransmissionPage::lbiTransmissionClick() {
    for (int axis = 0; axis < 3; ++axis) {
        const TTransmission& t = FHost.Link().axis(axis)->mGetTransmission();
        ui.nbEncoderResolution->SetIntValue(t.EncoderResolution);
        ui.nbGearNumerator->SetIntValue(t.Numerator);
        ui.nbGearDenominator->SetIntValue(t.Denominator);
        ui.edAx0TransmUnit->setText(QString::fromStdString(t.UnitText));
        ui.edAx0TransmUnitShort->setText(QString::fromStdString(t.UnitTextShort));
        ui.edLCDxValueFormat->setText(QString::fromStdString(t.LCDValueFormat));
        ui.edLCDxDividerFormat->setText(QString::fromStdString(t.LCDDividerFormat));
    }
    FHost.ShowPage(QStringLiteral("tabTransmission"));
}

void TTransmissionPage::btnSaveTransmissionSettingsClick() {
    const std::int64_t resolution = ui.nbEncoderResolution->IntValue();
    const std::int64_t numerator = ui.nbGearNumerator->IntValue();
    const std::int64_t denominator = ui.nbGearDenominator->IntValue();
    if (numerator <= 0 || denominator <= 0)
        throw std::invalid_argument("Gear numerator and denominator must be greater than 0");
    if (resolution * numerator > 4294967295LL)
        throw std::invalid_argument(
            "Encoder resolution \u00d7 gear numerator must not exceed 4294967295");
    for (int axis = 0; axis < 3; ++axis) {
        TTransmission& t = FHost.Link().axis(axis)->mGetTransmission();
        t.EncoderResolution = static_cast<std::uint32_t>(resolution);
        t.Denominator = static_cast<std::uint32_t>(denominator);
        t.Numerator = static_cast<std::uint32_t>(numerator);
        t.UnitText = ui.edAx0TransmUnit->text().toStdString();
        t.UnitTextShort = ui.edAx0TransmUnitShort->text().toStdString();
        t.LCDValueFormat = ui.edLCDxValueFormat->text().toStdString();
        t.LCDDividerFormat = ui.edLCDxDividerFormat->text().toStdString();
        FHost.Link().UpdateParams();
    }
}
