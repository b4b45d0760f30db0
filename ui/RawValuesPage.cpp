/*
 * Shows axis 0's raw values as labels, refreshed through Refresh. The unit label is set from the
 * selected axis when the page opens. The angle and the speed are formatted with number pictures
 * and the locale's decimal point; the other values are shown as plain integers.
 */
#include "RawValuesPage.h"

#include "ControllerIntents.h"
#include "NumberBox.h"
#include "NumberPicture.h"
#include "PageHost.h"

TRawValuesPage::TRawValuesPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabRawValues"), QStringLiteral("Raw values"), parent), FHost(host) {
    ui.setupUi(Content());
}

void TRawValuesPage::lbiRawValueTabWinClick() {
    // The unit is the selected axis's, while Refresh always reads axis 0.
    ui.lblAX0RVDROValueUnit->setText(QString::fromStdString(
        FHost.Intents().Axis(FHost.SelectedAxis()).mGetTransmission().UnitText));
    FHost.ShowPage(QStringLiteral("tabRawValues"));
}

void TRawValuesPage::Refresh(double phiCurrent) {
    const TDROAxis& axis = FHost.Intents().Axis(0);
    const TTransmission& t = axis.mGetTransmission();
    // Fetched once and used for both formatted rows.
    const std::string point = LocaleDecimalPoint().toStdString();
    ui.lblAx0RvDROValue->setText(
        QString::fromStdString(FormatNumberPicture(t.LCDValueFormat, phiCurrent, point)));
    ui.lblAx0RvEncoderValue->setText(QString::number(axis.mGetCurrentEncoderPosition()));
    ui.lblAx0RvR0Value->setText(QString::number(axis.Params().R0x));
    ui.lblAx0RVVelocity->setText(QString::fromStdString(
        FormatNumberPicture("##0.00", t.RevolutionsPerMinute(axis.Velocity()), point)));
    ui.lblAx0RvDividerValue->setText(QString::number(axis.mGetCurrentDivider()));
    ui.lblAx0RvW0Value->setText(QString::number(axis.Params().CurrentW0x->IntValue()));
}
