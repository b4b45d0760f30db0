// Orientation, row arrangement and read-out sizes.

#include "SettingsListPage.h"
#include "SystemSettingsPage.h"
#include "WindowFixture.h"

#include <QFrame>
#include <QStackedWidget>

#include <utility>

namespace {

// Tests how the main window lays out its three axis rows: which orientation each resize picks,
// which buttons move onto a row's second line, and which stored font sizes and panel heights each
// orientation applies. The fixture builds the window in its constructor. ResizeTo resizes the form
// and then calls FormResize itself, so each call runs the layout rule once. The first FormResize
// reports the opposite orientation to every later one, so most tests resize twice to reach the
// arrangement they check.
class Layout : public WindowTest {
protected:
    Layout() { Create(); }
    void ResizeTo(int width, int height) {
        form->resize(width, height);
        form->FormResize();
    }
    // Only W is checked here; the portrait test shows it moves together with Divider, Buzzer and
    // ShiftEnable, so it marks where the whole group is.
    bool OnSecondLine(int row) const { return Row(row).W->parentWidget() == SecondLine(row); }
};

// The expected LandScape() after a first and then a second resize to the same size.
struct FirstResizeCase {
    int width, height;
    bool landscapeAfterFirst;
    bool landscapeAfterSecond;
};

class FirstResize : public Layout, public testing::WithParamInterface<FirstResizeCase> {};

// The first resize takes the opposite rule of all later ones.
TEST_P(FirstResize, OrientationOfTheFirstAndTheNextResize) {
    const FirstResizeCase c = GetParam();
    ResizeTo(c.width, c.height);
    EXPECT_EQ(form->LandScape(), c.landscapeAfterFirst);
    ResizeTo(c.width, c.height);
    EXPECT_EQ(form->LandScape(), c.landscapeAfterSecond);
}

// 1024x600 reports portrait on the first resize and landscape on the second; 600x1024 and the
// square 800x800 do the reverse, so a square window counts as portrait once the first resize is
// past.
INSTANTIATE_TEST_SUITE_P(Windows, FirstResize,
                         testing::Values(FirstResizeCase{1024, 600, false, true},
                                         FirstResizeCase{600, 1024, true, false},
                                         FirstResizeCase{800, 800, true, false}));

TEST_F(Layout, WideWindowKeepsTheDesignedArrangementUntilTheSecondResize) {
    ResizeTo(1024, 600);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(OnSecondLine(i));
        // The first wide resize leaves the second lines at height 60 even though none of the
        // buttons were moved onto them.
        EXPECT_EQ(SecondLine(i)->maximumHeight(), 60) << "visible and empty";
    }
    // Only the second wide resize collapses the empty second lines to height 0.
    ResizeTo(1024, 600);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SecondLine(i)->maximumHeight(), 0);
}

TEST_F(Layout, PortraitMovesFourButtonsAndRestoresTheLineHeights) {
    ResizeTo(600, 1024); // first resize: landscape
    EXPECT_TRUE(form->LandScape());
    EXPECT_EQ(SecondLine(0)->maximumHeight(), 0);
    ResizeTo(600, 1024); // portrait
    EXPECT_FALSE(form->LandScape());
    for (int i = 0; i < 3; ++i) {
        const TAxisItem& row = Row(i);
        for (QPushButton* moved : {row.W, row.Divider, row.Buzzer, row.ShiftEnable})
            EXPECT_EQ(moved->parentWidget(), SecondLine(i));
        for (QPushButton* stays : {row.Name, row.Value, row.UnitVal})
            EXPECT_EQ(stays->parentWidget(), Panel(i));
        // The 60 seen before the lines were collapsed comes back once buttons are placed on them.
        EXPECT_EQ(SecondLine(i)->maximumHeight(), 60) << "the remembered height";
    }
    // repeated resizes in the same orientation change nothing
    Row(0).Value->setFont(QFont(QStringLiteral("DSEG7 Classic"), 13));
    // 600x1000 is still portrait, so nothing is laid out again and the hand-set 13 pt font
    // survives.
    ResizeTo(600, 1000);
    EXPECT_EQ(Row(0).Value->font().pointSize(), 13);
    EXPECT_TRUE(OnSecondLine(2));
    // and back
    ResizeTo(1024, 600);
    EXPECT_TRUE(form->LandScape());
    EXPECT_FALSE(OnSecondLine(2));
    EXPECT_EQ(Row(2).Divider->parentWidget(), Panel(2));
}

TEST_F(Layout, OrientationAppliesItsStoredSizes) {
    // Judging by the checks below, the first argument is the value font's pixel size and the last
    // is the panel height; the portrait call has the same order.
    form->SetLcdLandscapeFontSize(70, 60, 60, 110);
    form->SetLcdPortraitFontSize(40, 60, 60, 90);
    ResizeTo(600, 1024); // landscape
    EXPECT_EQ(Row(1).Value->font().pixelSize(), 70);
    EXPECT_EQ(Panel(1)->maximumHeight(), 110);
    ResizeTo(600, 1024); // portrait
    EXPECT_EQ(Row(1).Value->font().pixelSize(), 40);
    EXPECT_EQ(Panel(1)->maximumHeight(), 90);
}

TEST_F(Layout, SpinBoxesApplyTheirOrientationsSizesAtOnce) {
    ClickEntry(QStringLiteral("lbiAndroidSettings"));
    // Each change applies to all three rows at once, and the landscape value size also sets the
    // name font.
    Control<QSpinBox>("sbFSHorDRO1")->setValue(55);
    Control<QSpinBox>("sbLcdPanelHeightLS")->setValue(80);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Panel(i)->maximumHeight(), 80);
        EXPECT_EQ(Row(i).Value->font().pixelSize(), 55);
        EXPECT_EQ(Row(i).Name->font().pixelSize(), 55);
    }
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Landscape, 80);
    // a portrait size changes the rows at once too, whatever is showing, but not the names
    Control<QSpinBox>("sbFSVerDRO1")->setValue(33);
    EXPECT_EQ(Row(0).Value->font().pixelSize(), 33);
    EXPECT_EQ(Row(0).Name->font().pixelSize(), 55);
    EXPECT_EQ(form->AppSettings().mFSVerDRO1, 33);
    Control<QSpinBox>("sbFSVerDivider")->setValue(44);
    EXPECT_EQ(form->AppSettings().mFSVerDivider, 44);
    // The portrait value size accepts only 1 to 500.
    EXPECT_EQ(Control<QSpinBox>("sbFSVerDRO1")->maximum(), 500);
    EXPECT_EQ(Control<QSpinBox>("sbFSVerDRO1")->minimum(), 1);
}

// Opening the page shows the stored values and changes nothing; one tap changes one value.
TEST_F(Layout, OpeningTheSystemPageShowsTheStoredSizesAndChangesNothing) {
    form->SetLcdLandscapeFontSize(60, 61, 62, 150);
    form->SetLcdPortraitFontSize(63, 64, 65, 130);
    // Recorded so the check below can show that opening the page applied no size.
    const int rowHeight = Panel(0)->maximumHeight();
    ClickEntry(QStringLiteral("lbiAndroidSettings"));
    EXPECT_EQ(Control<QStackedWidget>("tabList")->currentWidget(), Tab("tabANDROID"));
    // Each box is paired with its stored value: the four arguments of each SetLcd call map to
    // DRO1, AddInfo1, Divider and panel height, in that order.
    const std::pair<QSpinBox*, int> shown[] = {
        {Control<QSpinBox>("sbFSHorDRO1"), 60},    {Control<QSpinBox>("sbFSHorAddInfo1"), 61},
        {Control<QSpinBox>("sbFSHorDivider"), 62}, {Control<QSpinBox>("sbLcdPanelHeightLS"), 150},
        {Control<QSpinBox>("sbFSVerDRO1"), 63},    {Control<QSpinBox>("sbFSVerAddInfo1"), 64},
        {Control<QSpinBox>("sbFSVerDivider"), 65}, {Control<QSpinBox>("sbLcdPanelHeightPO"), 130}};
    for (const auto& [box, value] : shown)
        EXPECT_EQ(box->value(), value) << box->objectName().toStdString();
    EXPECT_EQ(Panel(0)->maximumHeight(), rowHeight) << "no size applied";
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Landscape, 150);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Portrait, 130);

    // A step of one takes 61 to 62. Divider already held 62 from the setup, so its 62 below does
    // not come from this tap.
    Control<QSpinBox>("sbFSHorAddInfo1")->stepUp(); // a tap on an arrow of "Info line 1"
    EXPECT_EQ(form->AppSettings().mFSHorAddInfo1, 62);
    EXPECT_EQ(form->AppSettings().mFSHorDRO1, 60);
    EXPECT_EQ(form->AppSettings().mFSHorDivider, 62);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Landscape, 150);
    EXPECT_EQ(form->AppSettings().mPanelHeightDRO_Portrait, 130);
    EXPECT_EQ(form->AppSettings().mFSVerDRO1, 63);
}

} // namespace
