#include "WorkPieceListPage.h"

#include "AxisErrors.h"
#include "ControllerIntents.h"
#include "PageHost.h"
#include "WorkPieceEditPage.h"
#include "ZeroUndo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {
const char* const kEditButtonNames[] = {"btnEditW0", "btnEditW1", "Button2", "Button3"};
}

TWxListPage::TWxListPage(TPageHost& host, TWxItemEditPage& editor, QWidget* parent)
    : TPage(QStringLiteral("tabWxList"), QStringLiteral("Work piece zero points"), parent,
            TScrolling::Content), // the list scrolls itself
      FHost(host), FEditor(editor) {
    ui.setupUi(Content());
    QFont large = ui.lbWorkPieceList->font();
    large.setPixelSize(22); // read and hit at arm's length
    ui.lbWorkPieceList->setFont(large);
    for (int k = 0; k < 4; ++k) {
        // The list draws the item's text "W0" … "W3"; the label and the button sit beside it.
        auto* item = new QListWidgetItem(QStringLiteral("W%1").arg(k), ui.lbWorkPieceList);
        item->setSizeHint(QSize(0, 56));
        auto* row = new QWidget(ui.lbWorkPieceList);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(56, 4, 8, 4);
        NameLabels[k] = new QLabel(QStringLiteral("Work piece name"), row);
        NameLabels[k]->setObjectName(QStringLiteral("lblW0xName%1").arg(k));
        NameLabels[k]->installEventFilter(this);
        EditButtons[k] = new QPushButton(QStringLiteral("Edit"), row);
        EditButtons[k]->setObjectName(QString::fromLatin1(kEditButtonNames[k]));
        EditButtons[k]->setMinimumHeight(44);
        layout->addWidget(NameLabels[k], 1);
        layout->addWidget(EditButtons[k]);
        ui.lbWorkPieceList->setItemWidget(item, row);
        connect(EditButtons[k], &QPushButton::clicked, this,
                host.Guarded([this] { btnW0xItemEditClick(); }));
    }
    ui.lbWorkPieceList->setCurrentRow(0);
    // A double click anywhere on the list leaves it, on an entry or on the empty part below.
    ui.lbWorkPieceList->viewport()->installEventFilter(this);
    connect(BackButton(), &QPushButton::clicked, this,
            host.Guarded([this] { btnWxSelDlgBackClick(); }));
}

void TWxListPage::btnWxSelDlgBackClick() {
    // none highlighted: "Work piece index out of bounds", nothing sent, the page stays
    const std::uint8_t axis = FHost.SelectedAxis();
    const TAxisZeroState before = ZeroStateOf(FHost.Intents().Axis(axis));
    FHost.Intents().ChooseWorkPiece(axis, ui.lbWorkPieceList->currentRow());
    FHost.ShowPage(QStringLiteral("tabMain"));
    if (before.WorkPiece != FHost.Intents().Axis(axis).mGetCurrentW0Index()) // another piece
        FHost.OfferZeroUndo(TZeroUndoEntry{axis, before, true});
}

void TWxListPage::btnW0xItemEditClick() {
    // Always the highlighted piece, whichever row's button was pressed.
    const int k = ui.lbWorkPieceList->currentRow();
    if (k < 0 || k > 3)
        throw EAxisError("Work piece index out of bounds");
    FEditor.Load(k);
    FHost.ShowPage(QStringLiteral("tabWxItemEdit"));
}

void TWxListPage::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    FHost.Guarded([this] { btnWxSelDlgBackClick(); })();
}

bool TWxListPage::eventFilter(QObject* watched, QEvent* event) {
    // A touch on a piece's name highlights the piece, as one beside it does: the name covers
    // most of the row.
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < 4; ++k)
            if (watched == NameLabels[k])
                ui.lbWorkPieceList->setCurrentRow(k);
    if (event->type() != QEvent::MouseButtonDblClick)
        return TPage::eventFilter(watched, event);
    if (watched == ui.lbWorkPieceList->viewport()) {
        FHost.Guarded([this] { btnWxSelDlgBackClick(); })();
        return true;
    }
    for (QLabel* label : NameLabels)
        if (watched == label) {
            FHost.Guarded([this] { btnW0xItemEditClick(); })();
            return true;
        }
    return TPage::eventFilter(watched, event);
}
