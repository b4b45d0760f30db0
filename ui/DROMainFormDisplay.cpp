// The read-outs: the pass after each poll, the disconnected look, and the blinking names while
// a reference run is reported.

#include "DROMainForm.h"

#include "CalibrationPage.h"
#include "ConnectionPage.h"
#include "DebugWinPage.h"
#include "DivisionRunKeeper.h"
#include "MainPage.h"
#include "NumberBox.h"
#include "NumberPicture.h"
#include "Pictures.h"
#include "PositionEvaluation.h"
#include "RawValuesPage.h"
#include "ReferencePage.h"
#include "Transport.h"

#include <QAction>
#include <QLocale>
#include <QStackedWidget>

void TmDROMainForm::DROChanged(TDROController&, int ConnectionState) {
    if (ConnectionState != DRO_SUCCESS) {
        ShowDisconnected();
        return;
    }
    const std::string point = LocaleDecimalPoint().toStdString();
    double phiCurrent0 = 0; // axis 0's angle of this pass, for the raw values
    try {
        for (int i = 0; i < 3; ++i) {
            TDROAxis& axis = *FDROController->axis(i);
            const TPositionEvaluation r = EvaluateAxisPosition(axis);
            CurrentDeviation[static_cast<std::size_t>(i)] = r.Deviation;
            ShowGauge(i, &r);
            FeedDivisionRun(i, r);
            if (i == 0)
                phiCurrent0 = r.PhiCurrent;
            ShowApproach(i);
            const TTransmission& t = axis.mGetTransmission();
            const std::string StrDiv =
                FormatNumberPicture(t.LCDDividerFormat, r.DividerPosition, point);
            TAxisItem& item = mAxisItem[static_cast<std::size_t>(i)];
            if (axis.Params().ViewMode == vmDEGREE) {
                item.Value->setText(AngleText(i, r, point));
                item.UnitVal->setText(AngleUnit(i));
            } else {
                item.Value->setText(QString::fromStdString(StrDiv));
                item.UnitVal->setText(QStringLiteral("pos"));
            }
            mAxisItem[mAxisSelIdx].W->setText(
                QString::number(FDROController->axis(mAxisSelIdx)->mGetCurrentW0Index()));
            item.Divider->setText(QString::number(axis.mGetCurrentDivider()));
            switch (axis.mGetFlags() & flPOS_CLASS_MASK) {
            case flPOS_OK:
                SetTextColor(item.Value, FSettings.WarnLevelColor[0]);
                break;
            case flPOS_FINE:
                SetTextColor(item.Value, FSettings.WarnLevelColor[1]);
                break;
            default:
                SetTextColor(item.Value, FSettings.WarnLevelColor[2]);
                break;
            }
        }
    } catch (const std::exception& e) {
        // A box is modal and the poll goes on beneath it: while one is open, the next ones
        // go to the debug pane instead of stacking up.
        Report(QStringLiteral("Controller info: ") + QString::fromStdString(e.what()));
    }
    ++FAcceptedPolls;
    RefreshRunPage();
    RefreshCalibrationPage();
    if (RawValuesPage && FTabList->currentWidget() == RawValuesPage)
        RawValuesPage->Refresh(phiCurrent0); // unguarded: its errors go to the poll
}

void TmDROMainForm::ShowDisconnected() {
    for (TAxisItem& item : mAxisItem) {
        SetTextColor(item.Value, cColorGrey);
        item.Value->setText(QStringLiteral("XXX.XX"));
        SetTextColor(item.Divider, cColorGrey);
    }
    for (int row = 0; row < 3; ++row)
        ShowGauge(row, nullptr);
    ForgetApproaches();
    if (FRunKeeper)
        FRunKeeper->Interrupt(); // nobody knows where the axis is until the next poll
    RefreshRunPage();
    RefreshCalibrationPage();
    ConnectionPage->ShowConnectCaption();
}

void TmDROMainForm::RefreshCalibrationPage() {
    if (CalibrationPage && FTabList->currentWidget() == CalibrationPage)
        CalibrationPage->Refresh();
}

void TmDROMainForm::UpdateLinkLine() {
    const TLinkHealth& health = FDROController->Health();
    const QString words = QString::fromStdString(health.Words(TickCountMs()));
    const QString counts = QString::fromStdString(health.Counts());
    std::uint32_t colour = cColorGreen;
    if (health.State() == TLinkHealth::TState::NoAnswer)
        colour = FSettings.WarnLevelColor[1];
    else if (health.State() != TLinkHealth::TState::Live)
        colour = FSettings.WarnLevelColor[2];
    MainPage->ShowLinkLine(words, counts, colour);
}

void TmDROMainForm::TMRDROLabelChangeTimer() {
    UpdateLinkLine(); // the seconds without an answer go on counting
    FBlinkPhase = !FBlinkPhase;
    for (int i = 0; i < 3; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const bool selected = i == mAxisSelIdx;
        if (FDROController->axis(i)->mGetFlags() & flREFERENCING_RUNNING) {
            SetTextColor(mAxisItem[index].Name, FBlinkPhase ? cColorGreen : cColorMagenta);
            if (selected && SetR0Page)
                SetR0Page->ShowTrigger(!FBlinkPhase);
        } else {
            SetTextColor(mAxisItem[index].Name, cColorWhite);
            // Until a poll accepted after the arming has been evaluated, a missing flag only
            // means the controller has not reported the armed run yet.
            if (mReferencingRunning[index] && FAcceptedPolls != FArmedAtPoll[index]) {
                mReferencingRunning[index] = false;
                ChangeAction(QStringLiteral("tabMain"))->trigger();
            }
            if (selected && SetR0Page)
                SetR0Page->ShowTrigger(false);
        }
    }
}
