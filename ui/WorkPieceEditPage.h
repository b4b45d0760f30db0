#pragma once
// The work-piece editor: name, offset and relation of one work piece of the selected axis.
// Saving stores them and writes the controller settings file; nothing is sent (the controller
// gets the offset when the list is left).

#include "Page.h"
#include "ui_WorkPieceEditPage.h"

class TPageHost;

class TWxItemEditPage : public TPage {
public:
    TWxItemEditPage(TPageHost& host, QWidget* parent = nullptr);

    // Shows work piece `index` (0..3) of the selected axis.
    void Load(int index);
    // Computes the increments first, so that on an error (zero resolution, an offset beyond
    // 64 bits of increments) nothing is stored; then name, relation, value and increments
    // together, and the settings file.
    void btnWxItemSaveClick();

private:
    Ui::WorkPieceEditPage ui;
    TPageHost& FHost;
    int FIndex = 0;
};
