// Orientation, row arrangement and read-out sizes.

#include "SettingsListPage.h"
#include "SystemSettingsPage.h"
#include "WindowFixture.h"

#include <QFrame>
#include <QStackedWidget>

#include <utility>

namespace {

class Layout : public WindowTest {
protected:
    Layout() { Create(); }
    void ResizeTo(int width, int height) {
        form->resize(width, height);
        form->FormResize();
    }
    bool OnSecondLine(int row) const {
        return form->mAxisItem[row].W->parentWidget() == form->mAxisSecondLine[row];
    }
};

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

INSTANTIATE_TEST_SUITE_P(Windows, FirstResize,
                         testing::Values(FirstResizeCase{1024, 600, false, true},
                                         FirstResizeCase{600, 1024, true, false},
                                         FirstResizeCase{800, 800, true, false}));

TEST_F(Layout, WideWindowKeepsTheDesignedArrangementUntilTheSecondResize) {
    ResizeTo(1024, 600);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(OnSecondLine(i));
        EXPECT_EQ(form->mAxisSecondLine[i]->maximumHeight(), 60) << "visible and empty";
    }
    ResizeTo(1024, 600);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->mAxisSecondLine[i]->maximumHeight(), 0);
}

TEST_F(Layout, PortraitMovesFourButtonsAndRestoresTheLineHeights) {
    ResizeTo(600, 1024); // first resize: landscape
    EXPECT_TRUE(form->LandScape());
    EXPECT_EQ(form->mAxisSecondLine[0]->maximumHeight(), 0);
    ResizeTo(600, 1024); // portrait
    EXPECT_FALSE(form->LandScape());
    for (int i = 0; i < 3; ++i) {
        const TAxisItem& row = form->mAxisItem[i];
        for (QPushButton* moved : {row.W, row.Divider, row.Buzzer, row.ShiftEnable})
            EXPECT_EQ(moved->parentWidget(), form->mAxisSecondLine[i]);
        for (QPushButton* stays : {row.Name, row.Value, row.UnitVal})
            EXPECT_EQ(stays->parentWidget(), form->mAxisPanel[i]);
        EXPECT_EQ(form->mAxisSecondLine[i]->maximumHeight(), 60) << "the remembered height";
    }
    // repeated resizes in the same orientation change nothing
    form->mAxisItem[0].Value->setFont(QFont(QStringLiteral("DSEG7 Classic"), 13));
    ResizeTo(600, 1000);
    EXPECT_EQ(form->mAxisItem[0].Value->font().pointSize(), 13);
    EXPECT_TRUE(OnSecondLine(2));
    // and back
    ResizeTo(1024, 600);
    EXPECT_TRUE(form->LandScape());
    EXPECT_FALSE(OnSecondLine(2));
    EXPECT_EQ(form->mAxisItem[2].Divider->parentWidget(), form->mAxisPanel[2]);
}

TEST_F(Layout, OrientationAppliesItsStoredSizes) {
    form->mFSHorDRO1 = 70;
    form->mPanelHeightDRO_Landscape = 110;
    form->mFSVerDRO1 = 40;
    form->mPanelHeightDRO_Portrait = 90;
    ResizeTo(600, 1024); // landscape
    EXPECT_EQ(form->mAxisItem[1].Value->font().pixelSize(), 70);
    EXPECT_EQ(form->mAxisPanel[1]->maximumHeight(), 110);
    ResizeTo(600, 1024); // portrait
    EXPECT_EQ(form->mAxisItem[1].Value->font().pixelSize(), 40);
    EXPECT_EQ(form->mAxisPanel[1]->maximumHeight(), 90);
}

TEST_F(Layout, SpinBoxesApplyTheirOrientationsSizesAtOnce) {
    auto& ui = form->SystemPage->ui;
    ui.sbFSHorDRO1->setValue(55);
    ui.sbLcdPanelHeightLS->setValue(80);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form->mAxisPanel[i]->maximumHeight(), 80);
        EXPECT_EQ(form->mAxisItem[i].Value->font().pixelSize(), 55);
        EXPECT_EQ(form->mAxisItem[i].Name->font().pixelSize(), 55);
    }
    EXPECT_EQ(form->mPanelHeightDRO_Landscape, 80);
    // a portrait size changes the rows at once too, whatever is showing, but not the names
    ui.sbFSVerDRO1->setValue(33);
    EXPECT_EQ(form->mAxisItem[0].Value->font().pixelSize(), 33);
    EXPECT_EQ(form->mAxisItem[0].Name->font().pixelSize(), 55);
    EXPECT_EQ(form->mFSVerDRO1, 33);
    ui.sbFSVerDivider->setValue(44);
    EXPECT_EQ(form->mFSVerDivider, 44);
    EXPECT_EQ(ui.sbFSVerDRO1->maximum(), 500);
    EXPECT_EQ(ui.sbFSVerDRO1->minimum(), 1);
}

// Opening the page shows the stored values and changes nothing; one tap changes one value.
TEST_F(Layout, OpeningTheSystemPageShowsTheStoredSizesAndChangesNothing) {
    form->SetLcdLandscapeFontSize(60, 61, 62, 150);
    form->SetLcdPortraitFontSize(63, 64, 65, 130);
    const int rowHeight = form->mAxisPanel[0]->maximumHeight();
    form->btnSettingsClick();
    form->SettingsPage->ClickEntry(QStringLiteral("lbiAndroidSettings"));
    auto& ui = form->SystemPage->ui;
    EXPECT_EQ(form->tabList()->currentWidget(), form->SystemPage);
    const std::pair<QSpinBox*, int> shown[] = {
        {ui.sbFSHorDRO1, 60},         {ui.sbFSHorAddInfo1, 61},    {ui.sbFSHorDivider, 62},
        {ui.sbLcdPanelHeightLS, 150}, {ui.sbFSVerDRO1, 63},        {ui.sbFSVerAddInfo1, 64},
        {ui.sbFSVerDivider, 65},      {ui.sbLcdPanelHeightPO, 130}};
    for (const auto& [box, value] : shown)
        EXPECT_EQ(box->value(), value) << box->objectName().toStdString();
    EXPECT_EQ(form->mAxisPanel[0]->maximumHeight(), rowHeight) << "no size applied";
    EXPECT_EQ(form->mPanelHeightDRO_Landscape, 150);
    EXPECT_EQ(form->mPanelHeightDRO_Portrait, 130);

    ui.sbFSHorAddInfo1->stepUp(); // a tap on an arrow of "Info line 1"
    EXPECT_EQ(form->mFSHorAddInfo1, 62);
    EXPECT_EQ(form->mFSHorDRO1, 60);
    EXPECT_EQ(form->mFSHorDivider, 62);
    EXPECT_EQ(form->mPanelHeightDRO_Landscape, 150);
    EXPECT_EQ(form->mPanelHeightDRO_Portrait, 130);
    EXPECT_EQ(form->mFSVerDRO1, 63);
}

} // namespace
