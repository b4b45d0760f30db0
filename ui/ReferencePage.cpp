/*
 * Runs the reference-point page of the selected axis. A box holds the R0 value. One button sets R0
 * now, and holding that same button for two seconds sets zero on axis 0. A second button arms a
 * reference run for the input trigger, or cancels one in progress. Every action goes to the host's
 * controller intents through the host's guard, and the trigger button's picture is switched from
 * outside through ShowTrigger.
 */
#include "ReferencePage.h"

#include "ControllerIntents.h"
#include "LongPress.h"
#include "PageHost.h"
#include "Pictures.h"

#include <QPushButton>

#include <stdexcept>

namespace {
// Two seconds, the time the page's "Hold 2 s" text names.
constexpr std::uint32_t kSetZeroHoldMs = 2000;
}

TSetR0Page::TSetR0Page(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabSetR0"), QStringLiteral("Reference Point"), parent), FHost(host) {
    ui.setupUi(Content());
    // Zero decimals: the box holds whole positions.
    ui.nbR0xSet->SetRange(-9999999999.0, 9999999.0, 0); // seven nines up, as designed
    ui.nbR0xSet->SetFieldName(QStringLiteral("R0 position"));
    ui.nbR0xSet->SetUnit(ui.lblR0xSetUnit->text());
    ShowPicture(ui.btnSetR0internal, TImageList::Menu, img::SetR0);
    ShowPicture(ui.btnStartR0x, TImageList::Menu, img::TriggerIdle);
    connect(ui.btnSetR0internal, &QPushButton::clicked, this,
            host.Guarded([this] { btnSetR0Click(); }));
    connect(ui.btnStartR0x, &QPushButton::clicked, this,
            host.Guarded([this] { btnStartR0xClick(); }));
    // Both the click and the two-second hold are connected to the same button.
    new TLongPress(ui.btnSetR0internal, kSetZeroHoldMs, host.Guarded([this] { SetZeroHeld(); }));
}

void TSetR0Page::OpenForSelectedAxis() {
    ui.nbR0xSet->SetIntValue(FHost.Intents().Axis(FHost.SelectedAxis()).Params().R0x);
    ui.lblSetZeroState->setText(
        QStringLiteral("Hold 2 s to set axis %1 to zero").arg(FHost.Row(0).Name->text()));
    FHost.ShowPage(QStringLiteral("tabSetR0"));
}

void TSetR0Page::btnSetR0Click() {
    const std::uint8_t axis = FHost.SelectedAxis();
    // Only selections 0 to 2 pass; a larger one throws before anything is sent.
    if (axis > 2)
        throw std::out_of_range("mAxisSelIdx out of bounds");
    FHost.Intents().SetR0Now(axis, ui.nbR0xSet->IntValue());
    FHost.ShowPage(QStringLiteral("tabMain"));
}

void TSetR0Page::btnStartR0xClick() {
    const std::uint8_t axis = FHost.SelectedAxis();
    // When the axis reports a run in progress, the button cancels it, first in the window and then
    // on the controller.
    if (FHost.Intents().Axis(axis).mGetFlags() & flREFERENCING_RUNNING) {
        FHost.SetReferencingRunning(axis, false);
        FHost.Intents().CancelReferenceRun(axis);
        return;
    }
    // Armed only once the controller took the arming: a run the window believes armed ends
    // at the next poll that lacks the flag, and the page would close by itself.
    if (FHost.Intents().ArmReferenceRun(axis, ui.nbR0xSet->IntValue()) ==
        TControllerIntents::TArming::Armed)
        FHost.SetReferencingRunning(axis, true);
}

void TSetR0Page::SetZeroHeld() {
    // done tells whether the controller confirmed; the device-info line is added either way.
    const bool done = FHost.Intents().SetZero(); // always axis 0
    FHost.AddDeviceInfoLine("set zero");
    // The operator looks at this page, not at the controller page's pane.
    const QString axis = FHost.Row(0).Name->text();
    ui.lblSetZeroState->setText(
        done ? QStringLiteral("Axis %1 set to zero").arg(axis)
             : QStringLiteral("Axis %1: the controller did not confirm set zero").arg(axis));
}

void TSetR0Page::ShowTrigger(bool armedPhase) {
    ShowPicture(ui.btnStartR0x, TImageList::Menu,
                armedPhase ? img::TriggerArmed : img::TriggerIdle);
}
