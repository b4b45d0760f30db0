// The reference page over the simulated board: R0 set at once, the armed run through the
// controller's input trigger, and set zero by a long press.

#include "IniFile.h"
#include "LongPress.h"
#include "NumberBox.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

constexpr std::uint8_t kSetZero = 2, kSetAxisFlag = 16, kSetR0xValue = 17, kSetR0x = 20;

class ReferencePoint : public WindowTest {
protected:
    ReferencePoint() {
        Create();
        Row(1).Name->click();
        Box("nbR0xSet")->setText(QStringLiteral("-1234567890"));
        TakeRequests();
    }
    std::int64_t SavedR0(int axis) const {
        return TIniFile(folder.file("DROconfig.ini"))
            .ReadInt64("DROAxis_" + std::to_string(axis) + "DRO", "R0x", 0);
    }
    std::string DebugText() const {
        return Control<QPlainTextEdit>("meDebug2")->toPlainText().toStdString();
    }
};

TEST_F(ReferencePoint, SetR0YetSendsTheValueThenSetsIt) {
    Button("btnSetR0internal")->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetR0x, {1})}));
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
    EXPECT_EQ(SavedR0(1), -1234567890);
}

// The controller refuses the value: it is stored and saved, but R0 is not set with the old one.
TEST_F(ReferencePoint, RefusedValueSetsNoReference) {
    Board()->InjectFault(sim::Fault::NotAccepted);
    Button("btnSetR0internal")->click();
    EXPECT_EQ(TakeRequests(),
              std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890))});
    EXPECT_EQ(Link().axis(1)->Params().R0x, -1234567890);
    EXPECT_EQ(SavedR0(1), -1234567890);
    EXPECT_NE(DebugText().find("did not accept the reference value; R0 was not set"),
              std::string::npos);
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
}

// Armed, reported, completed by the input trigger: the window returns to the main page only
// after a poll that reports the end, never on a tick before the first poll after the arming.
TEST_F(ReferencePoint, ArmedRunEndsWhenTheTriggerFires) {
    Button("btnStartR0x")->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetAxisFlag, {1, 1, 0x40})}));
    form->TMRDROLabelChangeTimer(); // before any poll: still armed
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0"));

    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_NE(TextColor(Row(1).Name), cColorWhite) << "the name blinks";
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0"));

    Poll([](sim::Board& b, double now) { b.TriggerReferenceInput(1, now); });
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), Tab("tabMain"));
    EXPECT_EQ(TextColor(Row(1).Name), cColorWhite);
    EXPECT_EQ(Link().axis(1)->mGetCurrentEncoderPosition(), -1234567890);
}

TEST_F(ReferencePoint, ASecondTouchCancelsTheReportedRun) {
    Button("btnStartR0x")->click();
    Poll();
    TakeRequests();
    Button("btnStartR0x")->click();
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kSetAxisFlag, {1, 0, 0x40})});
    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0")) << "a cancelled run does not leave the page";
}

TEST_F(ReferencePoint, RefusedValueArmsNothing) {
    Board()->InjectFault(sim::Fault::NotAccepted);
    Button("btnStartR0x")->click();
    EXPECT_EQ(TakeRequests(),
              std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890))});
    EXPECT_NE(DebugText().find("the reference run was not armed"), std::string::npos);
    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0")) << "no run armed: nothing ends";
}

// The controller refuses the arming itself: the window does not believe a run armed, so the
// next poll (which lacks the flag) does not close the page as if a run had ended.
TEST_F(ReferencePoint, RefusedArmingArmsNothing) {
    Board()->InjectFaultFor(kSetAxisFlag, sim::Fault::NotAccepted);
    Button("btnStartR0x")->click();
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetAxisFlag, {1, 1, 0x40})}));
    EXPECT_NE(DebugText().find("no reference run is armed"), std::string::npos);
    Poll();
    form->TMRDROLabelChangeTimer();
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0"));
}

// A key held on "Set R0 yet": nothing before two seconds, then one set zero of axis 0, one
// line on the controller page's pane and the page itself saying so; the release does not click
// the button as well. A short press clicks.
TEST_F(ReferencePoint, LongPressSetsZeroOnce) {
    std::uint32_t now = 0xFFFFF000u; // the tick wraps during the hold
    LongPressOf("btnSetR0internal").SetTick([&now] { return now; });
    QPushButton* button = Button("btnSetR0internal");
    const auto key = [button](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(button, &event);
    };
    const auto setZeroLines = [this] {
        return Control<QPlainTextEdit>("meDeviceInfoDebug")
            ->toPlainText()
            .count(QStringLiteral("set zero"));
    };
    EXPECT_EQ(Control<QLabel>("lblSetZeroState")->text(),
              QStringLiteral("Hold 2 s to set axis X to zero"));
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
    EXPECT_EQ(CurrentPage(), Tab("tabSetR0")) << "the release did not click";
    EXPECT_EQ(Control<QLabel>("lblSetZeroState")->text(), QStringLiteral("Axis X set to zero"));

    key(QEvent::KeyPress, false); // a new hold waits two seconds again
    now += 1500;
    key(QEvent::KeyPress, true);
    key(QEvent::KeyRelease, false); // a short press: the button's click
    EXPECT_EQ(TakeRequests(),
              (std::vector<TBytes>{Request(kSetR0xValue, AxisAndI64(1, -1234567890)),
                                   Request(kSetR0x, {1})}));
    EXPECT_EQ(setZeroLines(), 1);
}

// Set zero only where a two-second hold really happened: a hold that something took away from
// the button (the focus, a modal box, the page) never fires, neither by itself nor on the next
// tap. Each sequence starts on the shown page with the clock at 0; the hold's ticks are run by
// hand after the clock moved.
TEST_F(ReferencePoint, SetZeroOnlyAfterARealHold) {
    form->show();
    QApplication::setActiveWindow(form.get());
    std::uint32_t now = 0;
    TLongPress& hold = LongPressOf("btnSetR0internal");
    hold.SetTick([&now] { return now; });
    QPushButton* button = Button("btnSetR0internal");
    const auto mouse = [](QWidget* target, QEvent::Type type) {
        const QPointF inside(target->width() / 2.0, target->height() / 2.0);
        QMouseEvent event(type, inside, target->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    const auto key = [](QWidget* target, QEvent::Type type, Qt::Key which) {
        QKeyEvent event(type, which, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    const auto heldFor = [&](std::uint32_t ms) {
        now = ms;
        hold.Tick();
    };
    const auto tap = [&] {
        mouse(button, QEvent::MouseButtonPress);
        mouse(button, QEvent::MouseButtonRelease);
    };
    struct Case {
        const char* sequence;
        std::function<void()> run;
        bool setsZero, clicks;
    };
    const Case cases[] = {
        {"key press, focus away with Tab, a later tap",
         [&] {
             button->setFocus();
             key(button, QEvent::KeyPress, Qt::Key_Tab); // the release goes to the next field
             EXPECT_FALSE(button->hasFocus());
             heldFor(2500);
             tap();
         },
         false, true},
        {"press, a modal box opens, release on the box",
         [&] {
             duringMessage = [&] {
                 QDialog box(form.get());
                 box.setModal(true);
                 box.show();
                 mouse(&box, QEvent::MouseButtonRelease);
                 heldFor(2500); // the hold's tick in the box's event loop
             };
             mouse(button, QEvent::MouseButtonPress);
             form->Report(QStringLiteral("a report from a timer"));
             duringMessage = nullptr;
             heldFor(4000);
         },
         false, false},
        {"press, the page is hidden",
         [&] {
             mouse(button, QEvent::MouseButtonPress);
             form->ShowPage(QStringLiteral("tabMain"));
             heldFor(2500);
             form->ShowPage(QStringLiteral("tabSetR0"));
             heldFor(3000);
         },
         false, false},
        {"press, the button is disabled",
         [&] {
             mouse(button, QEvent::MouseButtonPress);
             button->setEnabled(false);
             button->setEnabled(true);
             heldFor(2500);
         },
         false, false},
        {"press, release at 1.9 s",
         [&] {
             mouse(button, QEvent::MouseButtonPress);
             heldFor(1900);
             mouse(button, QEvent::MouseButtonRelease);
             heldFor(2500);
         },
         false, true},
        {"hold 2 s",
         [&] {
             mouse(button, QEvent::MouseButtonPress);
             heldFor(1000);
             heldFor(2000);
             heldFor(3000);
             mouse(button, QEvent::MouseButtonRelease);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Row(1).Name->click();
        Box("nbR0xSet")->setText(QStringLiteral("-1234567890"));
        now = 0;
        TakeRequests();
        c.run();
        std::vector<TBytes> expected;
        if (c.setsZero)
            expected.push_back(Request(kSetZero, {0}));
        if (c.clicks) {
            expected.push_back(Request(kSetR0xValue, AxisAndI64(1, -1234567890)));
            expected.push_back(Request(kSetR0x, {1}));
        }
        EXPECT_EQ(TakeRequests(), expected);
        EXPECT_EQ(hold.State(), TLongPress::Idle) << "no hold is left to fire later";
    }
}

} // namespace
