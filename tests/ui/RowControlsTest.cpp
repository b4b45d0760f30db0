// The axis rows' buttons over the simulated board: what each selects, changes and opens, and
// that none of them talks to the controller.

#include "ConnectionPage.h"
#include "DebugWinPage.h"
#include "DividerPage.h"
#include "IniFile.h"
#include "ReferencePage.h"
#include "WindowFixture.h"
#include "WorkPieceListPage.h"

namespace {

class Rows : public WindowTest {
protected:
    Rows() {
        Create();
        Poll([](sim::Board& b, double now) {
            b.SetPosition(1, 1000, now); // 50 degrees at 7200 increments per revolution
            b.SetPosition(2, 7300, now); // 5 degrees
            b.Axis(1).slot = 7;          // divider 12
        });
        TakeRequests();
    }
    void Click(int row, QPushButton* TAxisItem::*button) { (Row(row).*button)->click(); }
};

// Each row button: which axis it selects, the page it opens, and nothing sent.
TEST_F(Rows, EachButtonSelectsItsAxisAndOpensItsPage) {
    struct Case {
        QPushButton* TAxisItem::*button;
        int row;
        int selected; // after the click; the unit button keeps the selection
        const char* page;
    };
    const Case cases[] = {
        {&TAxisItem::Name, 1, 1, "tabSetR0"},     {&TAxisItem::W, 2, 2, "tabWxList"},
        {&TAxisItem::Divider, 1, 1, "tabDivSel"}, {&TAxisItem::UnitVal, 2, 0, "tabMain"},
        {&TAxisItem::Value, 2, 2, "tabMain"},     {&TAxisItem::ShiftEnable, 1, 1, "tabMain"},
    };
    for (const Case& c : cases) {
        form->SelectAxis(0);
        form->ChangeAction(QStringLiteral("tabMain"))->trigger();
        Click(c.row, c.button);
        EXPECT_EQ(form->SelectedAxis(), c.selected) << c.page;
        EXPECT_EQ(CurrentPage()->objectName(), QString::fromLatin1(c.page));
    }
    EXPECT_TRUE(TakeRequests().empty()) << "row buttons never talk to the controller";
}

TEST_F(Rows, NameButtonShowsTheStoredReferenceEvenWhenNotConnected) {
    Link().axis(2)->Params().R0x = -9999999999;
    Button("btnDisconnect")->click();
    Click(2, &TAxisItem::Name);
    EXPECT_EQ(Box("nbR0xSet")->text(), QStringLiteral("-9999999999"));
    EXPECT_EQ(Box("nbR0xSet")->IntValue(), -9999999999);
}

// The value button zeroes the row at its position; the offset button switches that off and
// on again without losing it.
TEST_F(Rows, RelativeZeroAndItsSwitch) {
    QPushButton* shift = Row(2).ShiftEnable;
    Click(2, &TAxisItem::Value);
    EXPECT_TRUE(shift->isChecked());
    EXPECT_EQ(shift->property("imageIndex").toInt(), 1);
    Poll();
    EXPECT_EQ(Text(Row(2).Value), QStringLiteral("0.00"));
    Poll([](sim::Board& b, double now) { b.SetPosition(2, 7320, now); });
    EXPECT_EQ(Text(Row(2).Value), QStringLiteral("1.00"));

    Click(2, &TAxisItem::ShiftEnable);
    EXPECT_FALSE(shift->isChecked());
    EXPECT_EQ(shift->property("imageIndex").toInt(), 0);
    Poll();
    EXPECT_EQ(Text(Row(2).Value), QStringLiteral("6.00"));
    Click(2, &TAxisItem::ShiftEnable);
    Poll();
    EXPECT_EQ(Text(Row(2).Value), QStringLiteral("1.00")) << "the same zero again";

    Click(2, &TAxisItem::Value); // while on: a new zero at the current angle
    Poll();
    EXPECT_EQ(Text(Row(2).Value), QStringLiteral("0.00"));
    EXPECT_TRUE(shift->isChecked());
}

TEST_F(Rows, UnitButtonTogglesTheViewModeWhichIsSaved) {
    Click(1, &TAxisItem::UnitVal);
    Poll();
    EXPECT_EQ(Text(Row(1).UnitVal), QStringLiteral("pos"));
    EXPECT_EQ(Text(Row(1).Value), QStringLiteral("1.667")) << "50 degrees of 12";
    form->close();
    form.reset();
    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadString("DROAxis_1DRO", "ViewMode", ""), "vmDIVIDDER");
    EXPECT_EQ(saved.ReadString("DROAxis_2DRO", "ViewMode", ""), "vmDEGREE");
}

TEST_F(Rows, DividerButtonFillsTheListFromTheAxis) {
    Link().axis(1)->Params().mSetDivider(9, 360);
    Click(1, &TAxisItem::Divider);
    const QListWidget* list = Control<QListWidget>("lbDivider");
    EXPECT_EQ(list->currentRow(), 7);
    EXPECT_EQ(list->item(8)->text(), QStringLiteral("24"));
    EXPECT_EQ(list->item(9)->text(), QStringLiteral("360"));
    // a slot index the controller should never report highlights nothing
    Poll([](sim::Board& b, double) { b.Axis(1).slot = 12; });
    Click(1, &TAxisItem::Divider);
    EXPECT_EQ(list->currentRow(), -1);
}

} // namespace
