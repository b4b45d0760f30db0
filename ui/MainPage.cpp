/*
 * Builds the main page of three axis rows from the designer form: it sets fonts and pictures, lets
 * the rows stretch and shrink together, caps the smaller buttons' text below the read-out digits,
 * and adds a zero-undo button to the bottom bar. Row, Panel and SecondLine hand out a row's
 * widgets for an index from 0 to 2. The status pane and the undo button share the bar:
 * FStatusPaneShown keeps whether the pane is wanted, and the pane shows only while it is wanted
 * and the undo button is hidden, so ShowStatusPane, ShowZeroUndo and HideZeroUndo may come in any
 * order.
 */
#include "MainPage.h"

#include "Pictures.h"
#include "ReadoutButton.h"
#include "ReadoutFonts.h"
#include "WidgetAdapters.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFont>
#include <QPlainTextEdit>

#include <algorithm>

namespace {
// The rows take their configured height where the window has room for it and shrink together
// where it has not; the diagnostic pane gets what is left.
constexpr int kRowStretch = 100;
} // namespace

TMainPage::TMainPage(QWidget* parent) : TPage(QStringLiteral("tabMain"), QString(), parent) {
    ui.setupUi(Content());
    TFitButton* const values[] = {ui.btnAxisValue0, ui.btnAxisValue1, ui.btnAxisValue2};
    TFitButton* const names[] = {ui.btnAxisName0, ui.btnAxisName1, ui.btnAxisName2};
    TFitButton* const digits[] = {ui.btnAxisW0,   ui.btnAxisW1,   ui.btnAxisW2,
                                  ui.btnAxisDiv0, ui.btnAxisDiv1, ui.btnAxisDiv2};
    TFitButton* const buzzers[] = {ui.btnAxisBuzzer0, ui.btnAxisBuzzer1, ui.btnAxisBuzzer2};
    TFitButton* const shifts[] = {ui.btnAxisShiftEnable0, ui.btnAxisShiftEnable1,
                                  ui.btnAxisShiftEnable2};
    TFitButton* const units[] = {ui.btnAxisUnit0, ui.btnAxisUnit1, ui.btnAxisUnit2};
    for (TFitButton* value : values)
        value->setFont(DigitFont(72));
    for (TFitButton* name : names)
        name->setFont(LetterFont(50));
    for (TFitButton* button : digits)
        button->setFont(DigitFont(50));
    for (TFitButton* button : buzzers)
        ShowPicture(button, TImageList::Menu, img::BuzzerOff);
    for (TFitButton* button : shifts)
        ShowPicture(button, TImageList::Shift, img::ShiftOff);
    // Keeps each button's font family and changes only its pixel size to 28.
    for (TFitButton* button : {shifts[0], shifts[1], shifts[2], units[0], units[1], units[2]}) {
        QFont font = button->font();
        font.setPixelSize(28);
        button->setFont(font);
    }
    // The other buttons' texts stay smaller than the smallest read-out's digits.
    const auto smallestDigits = [this] {
        // Reads the three read-outs' fitted sizes on each call and returns four fifths of the
        // smallest: 60, 50 and 55 pixels give 40.
        int smallest = ui.btnAxisValue0->FittedTextFont().pixelSize();
        for (const TReadoutButton* value : {ui.btnAxisValue1, ui.btnAxisValue2})
            smallest = std::min(smallest, value->FittedTextFont().pixelSize());
        return smallest * 4 / 5;
    };
    // Read-outs are TFitButtons too, so the dynamic_cast leaves them out; the rest get the lambda
    // itself, which reads the sizes anew on each call.
    for (QFrame* row : {ui.pnlAxis0, ui.pnlAxis1, ui.pnlAxis2})
        for (TFitButton* button : row->findChildren<TFitButton*>())
            if (!dynamic_cast<TReadoutButton*>(button))
                button->SetTextCap(smallestDigits);
    // Every row button may shrink below its designed width on a narrow screen.
    for (QFrame* row : {ui.pnlAxis0, ui.pnlAxis1, ui.pnlAxis2})
        for (TFitButton* button : row->findChildren<TFitButton*>())
            if (button->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
                button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    auto* page = static_cast<QBoxLayout*>(Content()->layout());
    for (QFrame* panel :
         {ui.pnlAxis0, ui.pnlAxis01, ui.pnlAxis1, ui.pnlAxis11, ui.pnlAxis2, ui.pnlAxis21}) {
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Six panels at 100 against 1 for the diagnostic pane: of 601 spare pixels each panel
        // takes 100 and the pane 1.
        page->setStretchFactor(panel, kRowStretch);
    }
    // Ignored lets the layout squeeze the pane to nothing, so it never pushes the rows below their
    // share.
    ui.meDebug2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    page->setStretchFactor(ui.meDebug2, 1);
    // On the landscape panel the pane is a sliver: no scroll bars (a finger scrolls it) and no
    // half lines of text until a whole one fits.
    ui.meDebug2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui.meDebug2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FollowTheFinger(ui.meDebug2);
    ui.meDebug2->installEventFilter(this);

    ShowPicture(ui.btnExit, TImageList::Menu, img::Exit);
    ShowPicture(ui.btnSettings, TImageList::Menu, img::Settings);
    for (TFitButton* button : {ui.btnExit, ui.btnSettings}) {
        // The text goes to the tooltip and accessible name before it is cleared, so the
        // picture-only button keeps its name.
        button->setToolTip(button->text());
        button->setAccessibleName(button->text());
        button->setText(QString());
    }
    ui.meDebug->setMaximumHeight(40);
    ui.meDebug->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    ui.lblSimulation->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    ui.lblSimulation->hide();

    // The zero undo sits on the link line, a finger's height, while it is offered.
    FZeroUndo = new QPushButton(ui.tbMenuBot);
    FZeroUndo->setObjectName(QStringLiteral("btnZeroUndo"));
    FZeroUndo->setMinimumHeight(44);
    FZeroUndo->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    QFont bold = FZeroUndo->font();
    bold.setPixelSize(18);
    bold.setBold(true);
    FZeroUndo->setFont(bold);
    auto* bar = static_cast<QBoxLayout*>(ui.tbMenuBot->layout());
    // Placed right after the link line in the bottom bar.
    bar->insertWidget(bar->indexOf(ui.pnlLinkLine) + 1, FZeroUndo);
    FZeroUndo->hide();
}

TAxisItem TMainPage::Row(int i) const {
    const TAxisItem rows[] = {
        {ui.btnAxisName0, ui.btnAxisValue0, ui.btnAxisBuzzer0, ui.btnAxisUnit0, ui.btnAxisW0,
         ui.btnAxisDiv0, ui.btnAxisShiftEnable0},
        {ui.btnAxisName1, ui.btnAxisValue1, ui.btnAxisBuzzer1, ui.btnAxisUnit1, ui.btnAxisW1,
         ui.btnAxisDiv1, ui.btnAxisShiftEnable1},
        {ui.btnAxisName2, ui.btnAxisValue2, ui.btnAxisBuzzer2, ui.btnAxisUnit2, ui.btnAxisW2,
         ui.btnAxisDiv2, ui.btnAxisShiftEnable2}};
    return rows[i];
}

QFrame* TMainPage::Panel(int i) const {
    QFrame* const panels[] = {ui.pnlAxis0, ui.pnlAxis1, ui.pnlAxis2};
    return panels[i];
}

QFrame* TMainPage::SecondLine(int i) const {
    QFrame* const lines[] = {ui.pnlAxis01, ui.pnlAxis11, ui.pnlAxis21};
    return lines[i];
}

bool TMainPage::eventFilter(QObject* watched, QEvent* event) {
    // The text area is hidden while the pane is shorter than one line plus both frames and 4
    // pixels: with 16-pixel line spacing and a 1-pixel frame it shows from 22 pixels up.
    if (watched == ui.meDebug2 && event->type() == QEvent::Resize)
        ui.meDebug2->viewport()->setVisible(ui.meDebug2->height() >=
                                            ui.meDebug2->fontMetrics().lineSpacing() +
                                                2 * ui.meDebug2->frameWidth() + 4);
    // The event always goes on to TPage's filter as well.
    return TPage::eventFilter(watched, event);
}

void TMainPage::ShowStatusPane(bool shown) {
    FStatusPaneShown = shown;
    // Shown only when wanted and no undo offer is up.
    ui.meDebug->setVisible(shown && FZeroUndo->isHidden());
}

void TMainPage::ShowZeroUndo(const QString& axisName) {
    FZeroUndo->setText(QStringLiteral("Zero set on %1 \u00b7 Undo").arg(axisName));
    FZeroUndo->show();
    ui.meDebug->hide(); // the status pane lends its room while the offer stands
}

void TMainPage::HideZeroUndo() {
    FZeroUndo->hide();
    // Puts the pane back to what ShowStatusPane last asked for.
    ui.meDebug->setVisible(FStatusPaneShown);
}

void TMainPage::ShowSimulated() {
    ui.lblSimulation->show();
}

void TMainPage::ShowLinkLine(const QString& words, const QString& counts, std::uint32_t colour) {
    // Each text is set only when it differs; the colour is set on every call.
    if (ui.lblLinkState->text() != words)
        ui.lblLinkState->setText(words);
    if (ui.lblLinkCounts->text() != counts)
        ui.lblLinkCounts->setText(counts);
    SetTextColor(ui.lblLinkState, colour);
}
