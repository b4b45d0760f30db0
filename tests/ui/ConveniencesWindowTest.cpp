// The machinist's conveniences as the operator meets them at 800×480, by touch: the angle in
// degrees, minutes and seconds, the zero undo on the link line, the approach direction's notice
// on the row, and the one-turn calibration page. 7200 increments a revolution and a divider of
// 24 unless a test sets another transmission: a position every 300 increments, the finest
// window 10 to either side.

#include "../support/WaitFor.h"
#include "IniFile.h"
#include "ReadoutButton.h"
#include "TouchFixture.h"

#include <QScrollArea>

namespace {

constexpr std::uint8_t kSetParams = 12, kSetW0xValue = 21;

class Conveniences : public TouchTest {
protected:
    Conveniences() {
        Show();
        // every poll is the test's own (Stand): a judge of consecutive polls must see no others
        Link().mDROTimer().stop();
        Poll([](sim::Board& b, double) { b.Axis(0).slot = 8; }); // divider 24 in force
        Stand(0);
        TakeRequests();
    }
    // Axis 0 stands at `increments`; one poll.
    void Stand(std::int64_t increments) {
        Poll([increments](sim::Board& b, double now) { b.SetPosition(0, increments, now); });
        QCoreApplication::processEvents();
    }
    TReadoutButton* Readout(int row) const { return static_cast<TReadoutButton*>(Row(row).Value); }
    void OpenTransmissionPage() {
        OpenSetting("lbiTransmission");
        ASSERT_EQ(CurrentPage(), Tab("tabTransmission"));
    }
    // A control of the transmission page, swiped into view and tapped, or entered.
    void TapOnTransmissionPage(const char* name) {
        SwipeTo(Control<QScrollArea>("tabTransmissionScroll"), Control<QWidget>(name));
        Tap(QString::fromLatin1(name));
    }
    void EnterOnTransmissionPage(const char* name, const QString& keys) {
        SwipeTo(Control<QScrollArea>("tabTransmissionScroll"), Control<QWidget>(name));
        Enter(Box(QString::fromLatin1(name)), keys);
    }
    static std::string Text(QWidget* button) {
        return static_cast<QPushButton*>(button)->text().toStdString();
    }
    // The transmission page's read-out choices for axis 0, saved, and back to the rows.
    void ChooseForAxis0(const char* control) {
        OpenTransmissionPage();
        TapOnTransmissionPage(control);
        Tap(QStringLiteral("btnSaveTransmissionSettings"));
        Tap(QStringLiteral("btnBack_tabTransmission"));
        Tap(QStringLiteral("btnBack_tabMainSettings"));
        ASSERT_EQ(CurrentPage(), Tab("tabMain"));
        TakeRequests();
    }
    std::string AppSetting(const char* key) const {
        return TIniFile(folder.file("DROAPPconfig.ini")).ReadString("ReadOut", key, "");
    }
};

// --- degrees, minutes, seconds -------------------------------------------------------------------

// Chosen on the transmission page and kept in DROAPPconfig.ini; seconds with the decimals the
// encoder resolves; the divider view stays as it was; the longest angle still fits the row.
TEST_F(Conveniences, TheAngleInDegreesMinutesAndSeconds) {
    ChooseForAxis0("chkAngleDms0");
    EXPECT_EQ(AppSetting("Axis0AngleDMS"), "1");
    EXPECT_EQ(AppSetting("Axis1AngleDMS"), "0");

    Stand(250); // 12.5°: 180″ an increment, no decimals
    EXPECT_EQ(Text(Row(0).Value), "12°30′00″");
    EXPECT_EQ(Text(Row(0).UnitVal), "°′″");
    EXPECT_EQ(Text(Row(1).UnitVal), "°") << "the other axes keep decimals";

    // 36000 lines at 100:1: 0.36″ an increment, one decimal
    OpenTransmissionPage();
    EnterOnTransmissionPage("nbEncoderResolution", QStringLiteral("36000"));
    EnterOnTransmissionPage("nbGearNumerator", QStringLiteral("100"));
    Tap(QStringLiteral("btnSaveTransmissionSettings"));
    Tap(QStringLiteral("btnBack_tabTransmission"));
    Tap(QStringLiteral("btnBack_tabMainSettings"));
    Stand(125043); // 12.5043° = 12°30′15.48″
    EXPECT_EQ(Text(Row(0).Value), "12°30′15.5″");
    Stand(3600000 - 1); // 359°59′59.64″ at one decimal
    EXPECT_EQ(Text(Row(0).Value), "359°59′59.6″");
    const QFont drawn = Readout(0)->FittedTextFont();
    EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(Row(0).Value->text()),
              Readout(0)->TextBox().width());
    // eleven characters in a third of the width: about half the size of decimal degrees,
    // still some 5 mm high on a 7-inch panel
    EXPECT_GE(drawn.pixelSize(), 24);

    Tap(Row(0).UnitVal); // the divider view is unchanged
    Stand(125043);
    EXPECT_EQ(Text(Row(0).Value), "0.834");
    EXPECT_EQ(Text(Row(0).UnitVal), "pos");
}

// --- zero undo -----------------------------------------------------------------------------------

// A touch on the read-out sets a relative zero; the link line offers it back with a target a
// finger can hit, and Undo restores the shift, its switch and the view mode exactly.
TEST_F(Conveniences, UndoARelativeZero) {
    QPushButton* undo = Control<QPushButton>("btnZeroUndo");
    EXPECT_FALSE(undo->isVisible());
    Stand(1000);
    const std::string before = Text(Row(0).Value);
    Tap(Row(0).Value);
    ASSERT_TRUE(undo->isVisible());
    EXPECT_EQ(undo->text(), QStringLiteral("Zero set on X · Undo"));
    EXPECT_GE(undo->height(), 40);
    EXPECT_TRUE(form->rect().contains(QRect(undo->mapTo(form.get(), QPoint()), undo->size())));
    Stand(1000);
    EXPECT_EQ(Text(Row(0).Value), "0.00");

    Tap(Row(1).UnitVal); // meanwhile another row's view changes: not part of the undo
    Tap(Row(0).UnitVal); // and this row's: the undo brings back the view of before the zero
    Tap(undo);
    EXPECT_FALSE(undo->isVisible());
    Stand(1000);
    EXPECT_EQ(Text(Row(0).Value), before);
    EXPECT_FALSE(Row(0).ShiftEnable->isChecked());
    EXPECT_EQ(Text(Row(1).UnitVal), "pos");
    EXPECT_TRUE(Sent().empty()) << "a relative zero is the panel's alone";
}

// Ten seconds on, the offer leaves the link line and the status pane comes back; the zero stays.
TEST_F(Conveniences, TheOfferEndsAfterTenSeconds) {
    Stand(1000);
    Tap(Row(0).Value);
    auto* timer = form->findChild<QTimer*>(QStringLiteral("tmrZeroUndo"));
    ASSERT_TRUE(timer && timer->isActive());
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_FALSE(Control<QWidget>("meDebug")->isVisible()) << "the status pane lends its room";
    timer->start(1); // the ten seconds, shortened
    WaitFor([timer] { return !timer->isActive(); });
    EXPECT_FALSE(Control<QWidget>("btnZeroUndo")->isVisible());
    EXPECT_TRUE(Control<QWidget>("meDebug")->isVisible());
    form->UndoZero(); // what a late touch would do: nothing
    Stand(1000);
    EXPECT_EQ(Text(Row(0).Value), "0.00");
}

// A zero over an earlier zero: Undo brings back the earlier shift, not none.
TEST_F(Conveniences, UndoASecondZeroKeepsTheFirst) {
    Stand(1000);
    Tap(Row(0).Value, QPoint(30, 30));
    Stand(1500);
    EXPECT_EQ(Text(Row(0).Value), "25.00");
    Tap(Row(0).Value, QPoint(60, 40)); // elsewhere on the button: not a double tap
    Stand(1500);
    EXPECT_EQ(Text(Row(0).Value), "0.00");
    Tap(QStringLiteral("btnZeroUndo"));
    Stand(1500);
    EXPECT_EQ(Text(Row(0).Value), "25.00");
    EXPECT_TRUE(Row(0).ShiftEnable->isChecked());
}

// Choosing another work piece is offered back too; Undo gives the controller the former piece's
// offset again. Leaving the list on the same piece offers nothing.
TEST_F(Conveniences, UndoAnotherWorkPiece) {
    Link().axis(0)->Params().W0xList[2]->SetIntValue(600);
    Tap(Row(0).W);
    QListWidget* list = Control<QListWidget>("lbWorkPieceList");
    DoubleTap(list->viewport(), QPoint(20, list->visualItemRect(list->item(2)).center().y()));
    ASSERT_EQ(CurrentPage(), Tab("tabMain"));
    EXPECT_EQ(Sent(), std::vector<TBytes>{Request(kSetW0xValue, AxisAndI64(0, 600))});
    ASSERT_TRUE(Control<QWidget>("btnZeroUndo")->isVisible());
    Tap(QStringLiteral("btnZeroUndo"));
    EXPECT_EQ(Sent(), std::vector<TBytes>{Request(kSetW0xValue, AxisAndI64(0, 0))});
    EXPECT_EQ(Link().axis(0)->mGetCurrentW0Index(), 0);
    EXPECT_EQ(Text(Row(0).W), "0");

    Tap(Row(0).W);
    DoubleTap(list->viewport(), QPoint(20, list->visualItemRect(list->item(0)).center().y()));
    EXPECT_FALSE(Control<QWidget>("btnZeroUndo")->isVisible()) << "the same piece: no offer";
}

// --- approach direction --------------------------------------------------------------------------

// Increasing wanted: at rest on a position after coming down, the row asks to back off, in
// place of the gauge; the class colour stays; approached upwards, the notice goes.
TEST_F(Conveniences, TheRowAsksToBackOffAndApproachTheRightWay) {
    ChooseForAxis0("btnApproachIncreasing0");
    EXPECT_EQ(AppSetting("Axis0ApproachDirection"), "1");
    const QString notice = QStringLiteral("back off and approach ↻");
    Stand(400);
    Stand(305); // coming down into the finest window
    EXPECT_EQ(Readout(0)->Notice(), QString()) << "still moving";
    Stand(305);
    EXPECT_EQ(Readout(0)->Notice(), notice);
    EXPECT_EQ(TextColor(Row(0).Value), form->AppSettings().WarnLevelColor[0]);
    const QImage shown = Readout(0)->grab().toImage();
    bool amber = false;
    const QRect box = Readout(0)->GaugeBox();
    for (int y = box.top(); y <= box.bottom() && !amber; ++y)
        for (int x = box.left(); x <= box.right() && !amber; ++x)
            amber = shown.pixelColor(x, y) == QColor(0xff, 0xb0, 0x00);
    EXPECT_TRUE(amber) << "the notice is drawn in the gauge's strip";

    Stand(200); // backed off: still told until it comes right
    EXPECT_EQ(Readout(0)->Notice(), notice);
    Stand(297);
    Stand(297); // up into the window and at rest
    EXPECT_EQ(Readout(0)->Notice(), QString());

    Stand(310);
    Stand(302);
    Stand(302); // an overshoot taken back inside the window: the last way was down
    EXPECT_EQ(Readout(0)->Notice(), notice);
    form->Disconnect();
    EXPECT_EQ(Readout(0)->Notice(), QString()) << "no current value, no notice";
}

// --- one-turn calibration ------------------------------------------------------------------------

// A turn of 150000 increments backwards on a 7200-line setting: 125:6 with this encoder, or an
// encoder of 150000 at 1:1; applied only after the question, to all three axes, through the
// transmission's checks; the transmission page then shows it.
TEST_F(Conveniences, OneTurnCalibrationByTouch) {
    OpenTransmissionPage();
    Tap(QStringLiteral("btnCalibrate"));
    ASSERT_EQ(CurrentPage(), Tab("tabCalibration"));
    EXPECT_TRUE(Control<QPushButton>("btnCalAxis0")->isChecked());
    EXPECT_FALSE(Control<QPushButton>("btnCalEnd")->isEnabled()) << "no start marked yet";
    Stand(1000);
    Tap(QStringLiteral("btnCalStart"));
    Stand(1000 - 150000);
    EXPECT_EQ(Control<QLabel>("lblCalIncrements")->text(),
              QStringLiteral("-150000 increments since the start mark"));
    Tap(QStringLiteral("btnCalEnd"));
    EXPECT_EQ(Control<QLabel>("lblCalIncrements")->text(),
              QStringLiteral("150000 increments per revolution"));
    QPushButton* keepEncoder = Control<QPushButton>("btnCalKeepEncoder");
    QPushButton* keepGear = Control<QPushButton>("btnCalKeepGear");
    ASSERT_TRUE(keepEncoder->isVisible());
    EXPECT_EQ(keepEncoder->text(), QStringLiteral("use 7200 increments × 125:6 (this encoder)"));
    EXPECT_EQ(keepGear->text(), QStringLiteral("use 150000 increments × 1:1 (this gear ratio)"));

    // a poll between the finger's press and release (ten a second) must not lose the touch
    answerYes = false;
    PutFingerOn(keepEncoder);
    Stand(1000 - 150000);
    LiftFingerFrom(keepEncoder);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions.back(), "Set the transmission of all three axes to 7200 increments × "
                                "125:6 (150000 increments per revolution)?");
    EXPECT_TRUE(Sent().empty()) << "nothing without the operator's yes";
    EXPECT_EQ(CurrentPage(), Tab("tabCalibration"));

    answerYes = true;
    Tap(keepEncoder);
    const std::vector<TBytes> sent = Sent();
    ASSERT_EQ(sent.size(), 9u);
    for (const TBytes& frame : sent)
        EXPECT_EQ(frame[1], kSetParams);
    for (int axis = 0; axis < 3; ++axis) {
        const TTransmission& t = Link().axis(axis)->mGetTransmission();
        EXPECT_EQ(t.EncoderResolution, 7200u);
        EXPECT_EQ(t.Numerator, 125u);
        EXPECT_EQ(t.Denominator, 6u);
    }
    ASSERT_EQ(CurrentPage(), Tab("tabTransmission"));
    EXPECT_EQ(Box("nbGearNumerator")->text(), QStringLiteral("125"));
    EXPECT_EQ(Box("nbGearDenominator")->text(), QStringLiteral("6"));
    EXPECT_TRUE(messages.empty());

    // the same turn again: the transmission now gives it
    Tap(QStringLiteral("btnCalibrate"));
    Tap(QStringLiteral("btnCalStart"));
    Stand(1000); // back where the first turn began
    Tap(QStringLiteral("btnCalEnd"));
    EXPECT_EQ(Control<QLabel>("lblCalResult")->text(),
              QStringLiteral("The current transmission gives it: 7200 increments × 125:6."));
    EXPECT_FALSE(keepEncoder->isVisible());
    EXPECT_FALSE(keepGear->isVisible());
}

// Marks without a turn between them are refused with the reason, and nothing can be applied.
TEST_F(Conveniences, CalibrationWithoutATurn) {
    OpenTransmissionPage();
    Tap(QStringLiteral("btnCalibrate"));
    Tap(QStringLiteral("btnCalStart"));
    Tap(QStringLiteral("btnCalEnd"));
    Stand(0); // the next poll leaves the reason standing
    EXPECT_EQ(Control<QLabel>("lblCalResult")->text(), QStringLiteral("No turn between the marks"));
    EXPECT_FALSE(Control<QWidget>("btnCalKeepEncoder")->isVisible());
    EXPECT_FALSE(Control<QWidget>("btnCalKeepGear")->isVisible());
}

} // namespace
