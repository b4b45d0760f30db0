/*
 * Edits one work piece of the selected axis. Load remembers the index and fills in the ID, offset,
 * name, unit and relation. Saving builds an entry from the editors and hands it, with that
 * remembered index and the currently selected axis, to the controller intents. Load must therefore
 * run before a save, because FIndex defaults to 0.
 */
#include "WorkPieceEditPage.h"

#include "ControllerIntents.h"
#include "PageHost.h"

#include <QSignalBlocker>

TWxItemEditPage::TWxItemEditPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabWxItemEdit"), QStringLiteral("Work piece zero point settings"),
            parent),
      FHost(host) {
    ui.setupUi(Content());
    AddAction(ui.btnWxItemSave);
    ui.edW0xEditName->setAccessibleName(ui.lblW0xEditName->text());
    ui.nbW0xEditOffset->SetRange(-999999995904.0, 999999995904.0, 6);
    ui.nbW0xEditOffset->SetFieldName(QStringLiteral("Offset"));
    connect(ui.btnWxItemSave, &QPushButton::clicked, this,
            host.Guarded([this] { btnWxItemSaveClick(); }));
}

void TWxItemEditPage::Load(int index) {
    FIndex = index;
    const TDROAxis& axis = FHost.Intents().Axis(FHost.SelectedAxis());
    // at() throws std::out_of_range for an index beyond the list.
    const TWorkPiece& piece = *axis.Params().W0xList.at(static_cast<std::size_t>(index));
    ui.edW0xEditID->setText(QStringLiteral("W%1").arg(index));
    ui.nbW0xEditOffset->SetValue(piece.Value());
    ui.edW0xEditName->setText(QString::fromStdString(piece.Name()));
    ui.lblAx0W0xOffsetUnit->setText(QString::fromStdString(axis.mGetTransmission().UnitText));
    ui.nbW0xEditOffset->SetUnit(ui.lblAx0W0xOffsetUnit->text());
    // Blocked, so setting the relation from the stored piece runs no change handler.
    const QSignalBlocker blocker(ui.cbW0xEditReference);
    const int relation = piece.ReferenceID();
    // A relation with no matching combo item shows no selection; with 4 items, relation 5 gives
    // -1.
    ui.cbW0xEditReference->setCurrentIndex(relation < ui.cbW0xEditReference->count() ? relation
                                                                                     : -1);
}

void TWxItemEditPage::btnWxItemSaveClick() {
    TWorkPieceEntry entry;
    entry.Value = ui.nbW0xEditOffset->Value(); // a bad entry stops the save here
    entry.Name = ui.edW0xEditName->text().toStdString();
    // With no selection, the entry's own ReferenceID is left as it is.
    if (const int relation = ui.cbW0xEditReference->currentIndex(); relation >= 0)
        entry.ReferenceID = static_cast<std::uint8_t>(relation);
    // The axis is read again here, and the index comes from the last Load.
    FHost.Intents().SaveWorkPiece(FHost.SelectedAxis(), FIndex, entry);
}
