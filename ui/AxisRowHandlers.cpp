// The handlers of the axis rows' buttons (the main page).

#include "ControllerIntents.h"
#include "DividerPage.h"
#include "MainPage.h"
#include "Pictures.h"
#include "ReferencePage.h"
#include "ZeroUndo.h"

// Connects the six buttons of each of the three rows to their handlers through a table of member
// pointers. Each slot is wrapped by host.Guarded and passes its own button as Sender. FHost is set
// first because every handler looks up its row through it.
void TMainPage::ConnectRows(TPageHost& host) {
    FHost = &host;
    using THandler = void (TMainPage::*)(QObject*);
    const std::pair<QPushButton * TAxisItem::*, THandler> handlers[] = {
        {&TAxisItem::Name, &TMainPage::btnAxisName0Click},
        {&TAxisItem::Value, &TMainPage::btnAxisValue0Click},
        {&TAxisItem::ShiftEnable, &TMainPage::btnAxisShiftEnable0Click},
        {&TAxisItem::UnitVal, &TMainPage::btnAxisUnit0Click},
        {&TAxisItem::W, &TMainPage::btnAxisW0Click},
        {&TAxisItem::Divider, &TMainPage::btnAxisDiv0Click}};
    for (int row = 0; row < 3; ++row)
        for (const auto& entry : handlers) {
            // named copies: clang cannot capture structured bindings
            const auto handler = entry.second;
            // The .* operator picks this entry's button out of the row's TAxisItem.
            QPushButton* sender = host.Row(row).*entry.first;
            // Latching buttons are handled on clicked (the operator's touch), not on toggled.
            connect(sender, &QPushButton::clicked, this,
                    host.Guarded([this, sender, handler] { (this->*handler)(sender); }));
        }
}

// Finds the row whose button of the given kind is Sender by comparing pointers. It returns -1 when
// none matches, and every handler then does nothing.
int TMainPage::RowOf(const QObject* Sender, QPushButton* TAxisItem::*button) const {
    for (int row = 0; row < 3; ++row)
        if (FHost->Row(row).*button == Sender)
            return row;
    return -1;
}

void TMainPage::btnAxisName0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::Name);
    if (row < 0)
        return;
    FHost->SelectAxis(static_cast<std::uint8_t>(row));
    // The row's axis is selected first, because the reference page opens for the selected axis.
    FHost->ReferencePage().OpenForSelectedAxis();
}

void TMainPage::btnAxisValue0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::Value);
    if (row < 0)
        return;
    FHost->SelectAxis(static_cast<std::uint8_t>(row));
    // The zero state is captured before the relative zero is set, so OfferZeroUndo can restore it.
    const TAxisZeroState before = ZeroStateOf(FHost->Intents().Axis(row));
    FHost->Intents().SetRelativeZero(FHost->SelectedAxis());
    QPushButton* shift = FHost->Row(row).ShiftEnable;
    // Setting the relative zero also checks the shift button and runs its handler directly,
    // because setChecked does not emit clicked.
    shift->setChecked(true);
    btnAxisShiftEnable0Click(shift);
    FHost->OfferZeroUndo(TZeroUndoEntry{row, before, false});
}

void TMainPage::btnAxisShiftEnable0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::ShiftEnable);
    if (row < 0)
        return;
    FHost->SelectAxis(static_cast<std::uint8_t>(row));
    QPushButton* shift = FHost->Row(row).ShiftEnable;
    FHost->Intents().EnableShift(FHost->SelectedAxis(), shift->isChecked());
    ShowPicture(shift, TImageList::Shift, shift->isChecked() ? img::ShiftOn : img::ShiftOff);
}

void TMainPage::btnAxisUnit0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::UnitVal);
    if (row < 0)
        return;
    // Unlike the other handlers, this one leaves the selected axis unchanged.
    FHost->Intents().ToggleViewMode(static_cast<std::uint8_t>(row));
}

void TMainPage::btnAxisW0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::W);
    if (row < 0)
        return;
    FHost->SelectAxis(static_cast<std::uint8_t>(row));
    FHost->ShowPage(QStringLiteral("tabWxList"));
}

void TMainPage::btnAxisDiv0Click(QObject* Sender) {
    const int row = RowOf(Sender, &TAxisItem::Divider);
    if (row < 0)
        return;
    FHost->SelectAxis(static_cast<std::uint8_t>(row));
    // The divider page is filled with this row's axis before it is shown.
    FHost->DividerPage().Fill(FHost->Intents().Axis(row));
    FHost->ShowPage(QStringLiteral("tabDivSel"));
}
