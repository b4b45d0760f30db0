// The link line of the main page and the "Reconnect automatically" setting, over the
// simulated board.

#include "../support/WaitFor.h"
#include "ConnectionPage.h"
#include "IniFile.h"
#include "WindowFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

// Tests the two labels on the main page that report the link, and the stored "Reconnect
// automatically" option, while the simulated board drops the link and lets it come back. Line()
// joins the state label and the count label with a newline, so a single comparison covers both.
// The tests poll by hand and use WaitFor for the timed reconnection attempts.
class LinkLine : public WindowTest {
protected:
    // the words, then the counts below them
    QString Line() const {
        return Control<QLabel>("lblLinkState")->text() + QLatin1Char('\n') +
               Control<QLabel>("lblLinkCounts")->text();
    }
};

TEST_F(LinkLine, SaysWhatTheLinkDoesThroughALossAndBack) {
    // Set before Create so the window is built with the fake tone that the Running() checks read.
    fakeTone = true;
    Create();
    Poll();
    Row(0).Buzzer->click(); // the position monitor guides the operator
    ASSERT_TRUE(tone->Running());
    EXPECT_EQ(Line(), QStringLiteral("Live\ntime-outs 0 \u00b7 CRC 0 \u00b7 refused 0 "
                                     "\u00b7 reconnects 0"));
    // After one unanswered poll the count shows one time-out, while the elapsed time still reads 0
    // s.
    Board()->InjectFault(sim::Fault::NoReply);
    Poll();
    EXPECT_TRUE(Line().startsWith(QStringLiteral("No answer for 0 s\ntime-outs 1")))
        << Line().toStdString();

    // The board is both unreachable and stopped, so each reconnection attempt fails and the
    // attempt count goes up.
    manager.SetReachable("98:D3:31:F0:0D:01", false);
    Board()->Stop();
    Poll();
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Reconnecting\u2026 (attempt 1)\n")))
        << Line().toStdString();
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("XXX.XX"));
    EXPECT_FALSE(tone->Running()) << "no guidance from a position no longer measured";
    EXPECT_TRUE(Button("btnConnect")->isEnabled());
    // From the second attempt on, the line also gives the reason the previous attempt failed.
    ASSERT_TRUE(WaitFor([&] { return Line().contains(QStringLiteral("attempt 2")); }));
    EXPECT_TRUE(Line().startsWith(QStringLiteral(
        "Reconnecting\u2026 (attempt 2), last: The controller is switched off or out of range\n")))
        << Line().toStdString();

    manager.SetReachable("98:D3:31:F0:0D:01", true);
    ASSERT_TRUE(WaitFor([&] { return Link().isConnected(); }));
    EXPECT_TRUE(Timer("mTMRBuzzer")->isActive()) << "the position monitor runs again";
    EXPECT_FALSE(Button("btnConnect")->isEnabled());
    Poll();
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Live\ntime-outs 1 \u00b7 CRC 0 \u00b7 "
                                                 "refused 0 \u00b7 reconnects 1")))
        << Line().toStdString();
    EXPECT_NE(Text(Row(0).Value), QStringLiteral("XXX.XX"));
    // The loss and the recovery are shown only in the link line, never as a message box.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(LinkLine, ReconnectSettingIsStoredAndObeyed) {
    // Written before Create so the window reads the option off at startup.
    WriteWholeFile(folder.file("DROAPPconfig.ini"), "[APP]\nReconnectAutomatically=0\n");
    Create();
    QCheckBox* box = Control<QCheckBox>("swReconnect");
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(Link().AutoReconnect());
    Board()->Stop();
    // The link timer is driven by hand until it notices that the board has stopped.
    ASSERT_TRUE(WaitFor([&] {
        Link().DROTimer();
        return !Link().isConnected();
    }));
    EXPECT_TRUE(Line().startsWith(QStringLiteral("Link lost\n"))) << Line().toStdString();
    // With the option off, a lost link starts no reconnection timer.
    EXPECT_FALSE(Link().ReconnectTimer().isActive());

    // Ticking the box starts reconnecting at once, not only after the next loss.
    box->click();
    EXPECT_TRUE(Link().AutoReconnect());
    EXPECT_TRUE(Link().ReconnectTimer().isActive());
    // The option is stored as "1" once the window has been closed.
    form->close();
    EXPECT_EQ(
        TIniFile(folder.file("DROAPPconfig.ini")).ReadString("APP", "ReconnectAutomatically", ""),
        "1");
}

} // namespace
