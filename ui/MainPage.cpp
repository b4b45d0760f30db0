#include "MainPage.h"

#include <QFont>

namespace {
// The seven-segment face of the read-outs ("LcdD" in the panel's design).
QFont LcdFont(int pixelSize) {
    QFont font(QStringLiteral("DSEG7 Classic"));
    font.setPixelSize(pixelSize);
    return font;
}
} // namespace

TMainPage::TMainPage(QWidget* parent) : TPage(QStringLiteral("tabMain"), QString(), parent) {
    ui.setupUi(Content());
    QPushButton* const values[] = {ui.btnAxisValue0, ui.btnAxisValue1, ui.btnAxisValue2};
    QPushButton* const small[] = {ui.btnAxisName0,   ui.btnAxisName1,   ui.btnAxisName2,
                                  ui.btnAxisBuzzer0, ui.btnAxisBuzzer1, ui.btnAxisBuzzer2,
                                  ui.btnAxisW0,      ui.btnAxisW1,      ui.btnAxisW2,
                                  ui.btnAxisDiv0,    ui.btnAxisDiv1,    ui.btnAxisDiv2};
    for (QPushButton* value : values)
        value->setFont(LcdFont(72));
    for (QPushButton* button : small)
        button->setFont(LcdFont(50));
    for (QPushButton* button :
         {ui.btnAxisUnit0, ui.btnAxisUnit1, ui.btnAxisUnit2, ui.btnAxisShiftEnable0,
          ui.btnAxisShiftEnable1, ui.btnAxisShiftEnable2}) {
        QFont font = button->font();
        font.setPixelSize(28);
        button->setFont(font);
    }
    ui.meDebug->setMaximumHeight(40);
    ui.lblSimulation->hide();
}
