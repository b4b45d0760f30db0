// The read-out's conveniences: the angle in degrees, minutes and seconds, the approach direction
// notice of each row, and the zero undo offered on the link line.

#include "DROMainForm.h"

#include "AngleDms.h"
#include "ControllerIntents.h"
#include "MainPage.h"
#include "NumberPicture.h"
#include "Pictures.h"
#include "PositionEvaluation.h"
#include "ReadoutButton.h"

#include <QTimer>

#include <chrono>

namespace {

// Milliseconds of the steady clock, which is monotonic and does not follow changes to the wall
// clock. Both the offer and the take of the zero undo are stamped with it.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// When the axis's DMS choice is off, the angle goes through the transmission's number picture.
// When it is on, the angle is split into degrees, minutes and seconds, and DmsSecondDecimals picks
// the second decimals from the increments per degree (IncrPerSpindleRot / 360).
QString TmDROMainForm::AngleText(int axis, const TPositionEvaluation& r,
                                 const std::string& point) const {
    const TTransmission& t = FDROController->axis(axis)->mGetTransmission();
    if (!FSettings.AngleDms[static_cast<std::size_t>(axis)])
        return QString::fromStdString(FormatNumberPicture(t.LCDValueFormat, r.PhiCurrent, point));
    const int decimals = DmsSecondDecimals(r.IncrPerSpindleRot / 360.0);
    return QString::fromStdString(FormatDms(ToDms(r.PhiCurrent, decimals), point));
}

// Reads the same per-axis DMS choice as AngleText, so the unit always matches the value's form:
// the degree, prime and double prime signs, or else the transmission's short unit text.
QString TmDROMainForm::AngleUnit(int axis) const {
    if (FSettings.AngleDms[static_cast<std::size_t>(axis)])
        return QStringLiteral("\u00b0\u2032\u2033");
    return QString::fromStdString(FDROController->axis(axis)->mGetTransmission().UnitTextShort);
}

// The row number is used both as the axis and as the index into FApproach. The tracker is fed the
// encoder position and whether the flags' position class is flPOS_OK. When Feed answers true, the
// row shows its approach setting's notice; otherwise the notice is cleared.
void TmDROMainForm::ShowApproach(int row) {
    const auto i = static_cast<std::size_t>(row);
    const TDROAxis& axis = *FDROController->axis(row);
    const bool inFinest = (axis.mGetFlags() & flPOS_CLASS_MASK) == flPOS_OK;
    const bool notice =
        FApproach[i].Feed(FSettings.Approach[i], axis.mGetCurrentEncoderPosition(), inFinest);
    Readout(row)->SetNotice(notice ? QString::fromStdString(ApproachNotice(FSettings.Approach[i]))
                                   : QString());
}

// Resets all three trackers and clears their notices, so the next Feed starts without earlier
// positions.
void TmDROMainForm::ForgetApproaches() {
    for (int row = 0; row < 3; ++row) {
        FApproach[static_cast<std::size_t>(row)].Reset();
        Readout(row)->SetNotice(QString());
    }
}

// Stores both choices and saves the settings at once. Nothing is redrawn here: AngleText,
// AngleUnit and ShowApproach read FSettings on their next call.
void TmDROMainForm::SetReadOutChoices(const std::array<bool, 3>& dms,
                                      const std::array<TApproach, 3>& approach) {
    FSettings.AngleDms = dms;
    FSettings.Approach = approach;
    SaveSettings();
}

// The offer is stamped with the steady time and the link line names the axis. The single-shot
// timer from SetUpZeroUndo then withdraws the offer after cZeroUndoMs, unless UndoZero stops it
// first.
void TmDROMainForm::OfferZeroUndo(const TZeroUndoEntry& entry) {
    FZeroUndo.Offer(entry, SteadyMs());
    MainPage->ShowZeroUndo(mAxisItem[static_cast<std::size_t>(entry.Axis)].Name->text());
    FZeroUndoTimer->start(static_cast<int>(cZeroUndoMs));
}

// The timer is stopped and the button hidden before Take, so neither the timeout nor a second tap
// can act on this offer while it is being undone. When Take yields no entry, the row is left as it
// is.
void TmDROMainForm::UndoZero() {
    FZeroUndoTimer->stop();
    MainPage->HideZeroUndo();
    const std::optional<TZeroUndoEntry> entry = FZeroUndo.Take(SteadyMs());
    if (!entry)
        return;
    const auto row = static_cast<std::size_t>(entry->Axis);
    // Puts the row's shift button, its picture and the workpiece number back to the entry's Before
    // state.
    const auto showRow = [this, row, &entry] {
        QPushButton* shift = mAxisItem[row].ShiftEnable;
        shift->setChecked(entry->Before.ShiftEnabled);
        ShowPicture(shift, TImageList::Shift,
                    entry->Before.ShiftEnabled ? img::ShiftOn : img::ShiftOff);
        mAxisItem[row].W->setText(QString::number(entry->Before.WorkPiece));
    };
    // If the restore throws, the row is still shown restored, and the exception passes on to the
    // Guarded wrapper of the button connection.
    try {
        FIntents->RestoreZeroState(static_cast<std::uint8_t>(entry->Axis), entry->Before,
                                   entry->WorkPieceChosen);
    } catch (...) { // a settings file that could not be written: the row shows the undo anyway
        showRow();
        throw;
    }
    showRow();
}

// Needs MainPage to exist, since both the undo button and the hiding go through it. When the timer
// fires, the offer is withdrawn and the button hidden.
void TmDROMainForm::SetUpZeroUndo() {
    FZeroUndoTimer = new QTimer(this);
    FZeroUndoTimer->setObjectName(QStringLiteral("tmrZeroUndo"));
    FZeroUndoTimer->setSingleShot(true);
    connect(FZeroUndoTimer, &QTimer::timeout, this, Guarded([this] {
                FZeroUndo.Withdraw();
                MainPage->HideZeroUndo();
            }));
    connect(MainPage->ZeroUndoButton(), &QPushButton::clicked, this,
            Guarded([this] { UndoZero(); }));
}
