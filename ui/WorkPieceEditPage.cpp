#include "WorkPieceEditPage.h"

#include "DROController.h"
#include "PageHost.h"

#include <QSignalBlocker>

TWxItemEditPage::TWxItemEditPage(TPageHost& host, QWidget* parent)
    : TPage(QStringLiteral("tabWxItemEdit"), QStringLiteral("Work piece zero point settings"),
            parent),
      FHost(host) {
    ui.setupUi(Content());
    ui.nbW0xEditOffset->SetRange(-999999995904.0, 999999995904.0, 6);
    ui.nbW0xEditOffset->SetFieldName(QStringLiteral("Offset"));
    connect(ui.btnWxItemSave, &QPushButton::clicked, this,
            host.Guarded([this] { btnWxItemSaveClick(); }));
}

void TWxItemEditPage::Load(int index) {
    FIndex = index;
    TDROAxis& axis = FHost.SelectedAxisModel();
    const TWorkPiece& piece = *axis.Params().W0xList.at(static_cast<std::size_t>(index));
    ui.edW0xEditID->setText(QStringLiteral("W%1").arg(index));
    ui.nbW0xEditOffset->SetValue(piece.Value());
    ui.edW0xEditName->setText(QString::fromStdString(piece.Name()));
    ui.lblAx0W0xOffsetUnit->setText(QString::fromStdString(axis.mGetTransmission().UnitText));
    const QSignalBlocker blocker(ui.cbW0xEditReference);
    const int relation = piece.ReferenceID();
    ui.cbW0xEditReference->setCurrentIndex(relation < ui.cbW0xEditReference->count() ? relation
                                                                                     : -1);
}

void TWxItemEditPage::btnWxItemSaveClick() {
    TDROAxis& axis = FHost.SelectedAxisModel();
    TWorkPiece& piece = *axis.Params().W0xList.at(static_cast<std::size_t>(FIndex));
    TWorkPiece computed = piece;
    computed.FSetValue(ui.nbW0xEditOffset->Value());
    computed.CalcIncrementValue(axis.mGetResolution()); // raises before anything is stored

    piece.SetName(ui.edW0xEditName->text().toStdString());
    const int relation = ui.cbW0xEditReference->currentIndex();
    if (relation >= 0) // none chosen (a damaged stored relation): the stored one stays
        piece.SetReferenceID(static_cast<std::uint8_t>(relation));
    piece.FSetValue(computed.Value());
    piece.SetIntValue(computed.IntValue());
    FHost.Link().SaveSettings();
}
