// The reference page over the simulated board: R0 set at once, the armed run through the
// controller's input trigger, and set zero by a long press.

#include "DebugWinPage.h"
#include "DeviceInfoPage.h"
#include "IniFile.h"
#include "NumberBox.h"
#include "ReferencePage.h"
#include "WindowFixture.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

constexpr std::uint8_t kSetZero = 2, kSetAxisFlag = 16, kSetR0xValue = 17, kSetR0x = 20;

class ReferencePoint : public WindowTest {
protected:
    ReferencePoint() {
        Create();
        form->mAxisItem[1].Name->click();
        Page().ui.nbR0xSet->setText(QStringLiteral("-1234567890"));
        TakeRequests();
    }
    TSetR0Page& Page() { return *form->SetR0Page; }
    std::int64_t SavedR0(int axis) const {
        return TIniFile(folder.file("DROconfig.ini"))
            .ReadInt64("DROAxis_" + std::to_string(axis) + "DRO", "R0x", 0);
    }
    std::string DebugText() const {
        return form->MainPage->ui.meDebug2->toPlainText().toStdString();
    }
};

TEST_F(ReferencePoint, SetR0YetSendsTheValueThenSetsIt) {
    Page().ui.btnSetR0internal->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetR0x, {1})}));
    EXPECT_EQ(CurrentPage(), form->MainPage);
    EXPECT_EQ(SavedR0(1), -1234567890);
}

// The controller refuses the value: it is stored and saved, but R0 is not set with the old one.
TEST_F(ReferencePoint, RefusedValueSetsNoReference) {
    Board()->InjectFault(sim::Fault::NotAccepted);
    Page().ui.btnSetR0internal->click();
    EXPECT_EQ(TakeRequests(),
              std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890))});
    EXPECT_EQ(Link().axis(1)->Params().R0x, -1234567890);
    EXPECT_EQ(SavedR0(1), -1234567890);
    EXPECT_NE(DebugText().find("did not accept the reference value; R0 was not set"),
              std::string::npos);
    EXPECT_EQ(CurrentPage(), form->MainPage);
}

// Armed, reported, completed by the input trigger: the window returns to the main page only
// after a poll that reports the end, never on a tick before the first poll after the arming.
TEST_F(ReferencePoint, ArmedRunEndsWhenTheTriggerFires) {
    Page().ui.btnStartR0x->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetAxisFlag, {1, 1, 0x40})}));
    EXPECT_TRUE(form->mReferencingRunning[1]);
    form->TMRDROLabelChangeTimer(); // before any poll: still armed
    EXPECT_EQ(CurrentPage(), form->SetR0Page);
    EXPECT_TRUE(form->mReferencingRunning[1]);

    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_NE(TextColor(form->mAxisItem[1].Name), cColorWhite) << "the name blinks";
    EXPECT_EQ(CurrentPage(), form->SetR0Page);

    Poll([](sim::Board& b, double now) { b.TriggerReferenceInput(1, now); });
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), form->MainPage);
    EXPECT_FALSE(form->mReferencingRunning[1]);
    EXPECT_EQ(TextColor(form->mAxisItem[1].Name), cColorWhite);
    EXPECT_EQ(Link().axis(1)->mGetCurrentEncoderPosition(), -1234567890);
}

TEST_F(ReferencePoint, ASecondTouchCancelsTheReportedRun) {
    Page().ui.btnStartR0x->click();
    Poll();
    TakeRequests();
    Page().ui.btnStartR0x->click();
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kSetAxisFlag, {1, 0, 0x40})});
    EXPECT_FALSE(form->mReferencingRunning[1]);
    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), form->SetR0Page) << "a cancelled run does not leave the page";
}

TEST_F(ReferencePoint, RefusedValueArmsNothing) {
    Board()->InjectFault(sim::Fault::NotAccepted);
    Page().ui.btnStartR0x->click();
    EXPECT_EQ(TakeRequests(),
              std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890))});
    EXPECT_FALSE(form->mReferencingRunning[1]);
    EXPECT_NE(DebugText().find("the reference run was not armed"), std::string::npos);
}

// A key held on "Set R0 yet": nothing before two seconds, then one set zero of axis 0 and one
// line; the release does not click the button as well. A short press clicks.
TEST_F(ReferencePoint, LongPressSetsZeroOnce) {
    std::uint32_t now = 0xFFFFF000u; // the tick wraps during the hold
    Page().SetZeroPress().SetTick([&now] { return now; });
    QPushButton* button = Page().ui.btnSetR0internal;
    const auto key = [button](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(button, &event);
    };
    const auto setZeroLines = [this] {
        return form->DeviceInfoPage->ui.meDeviceInfoDebug->toPlainText().count(
            QStringLiteral("set zero"));
    };
    key(QEvent::KeyPress, false);
    for (const std::uint32_t held : {500u, 1500u, 1999u}) {
        now = 0xFFFFF000u + held;
        key(QEvent::KeyRelease, true); // X11's auto-repeat pair
        key(QEvent::KeyPress, true);
    }
    EXPECT_TRUE(TakeRequests().empty());
    for (const std::uint32_t held : {2000u, 2500u, 4000u}) {
        now = 0xFFFFF000u + held;
        key(QEvent::KeyPress, true);
    }
    key(QEvent::KeyRelease, false);
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kSetZero, {0})});
    EXPECT_EQ(setZeroLines(), 1);
    EXPECT_EQ(CurrentPage(), form->SetR0Page) << "the release did not click";

    key(QEvent::KeyPress, false); // a new hold waits two seconds again
    now += 1500;
    key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease, false); // a short press: the button's click
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetR0x, {1})}));
    EXPECT_EQ(setZeroLines(), 1);
}

} // namespace
