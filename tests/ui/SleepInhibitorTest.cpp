// "Disable sleep" against a screen saver on a private session bus (python-dbusmock): the
// inhibit is taken once, released with its cookie, applied at start from the stored setting,
// and a session without a screen saver fails quietly.

#include "SleepInhibitor.h"
#include "ChildProcess.h"
#include "PrivateBus.h"
#include "WindowFixture.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>

namespace {

// The screen saver's name doubles as the interface the mock serves, which is where Inhibit and
// UnInhibit are added below.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// The mock's own control interface on the same path, used for AddMethod, GetCalls and ClearCalls.
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");

class ScreenSaver : public WindowTest {
protected:
    // Members start in declaration order: log_ before daemon_, which is given it, and daemon_
    // before bus_, which needs its address; reordering the fields would connect to a bus not yet
    // running.
    ScreenSaver()
        : log_(folder.file("services.log")), daemon_(log_),
          bus_(QDBusConnection::connectToBus(QString::fromStdString(daemon_.Address()),
                                             QStringLiteral("screen-saver-test"))) {
        // Set before any test calls Create(), so the private connection is in place from the
        // window's start.
        sessionBus = bus_;
    }
    // The form goes first so its release of a held inhibit still reaches a running mock; only then
    // is the mock stopped and the connection dropped.
    ~ScreenSaver() override {
        form.reset();
        StopService(mock_, SIGTERM);
        QDBusConnection::disconnectFromBus(QStringLiteral("screen-saver-test"));
    }

    // Starts the screen saver: Inhibit answers cookie 7.
    void StartScreenSaver() {
        mock_ = SpawnService({"/usr/bin/python3", "-m", "dbusmock", "--session",
                              kService.toStdString(), kPath.toStdString(), kService.toStdString()},
                             {"DBUS_SESSION_BUS_ADDRESS=" + daemon_.Address()}, log_);
        // The mock registers its name some time after it is spawned, so the bus is polled every 20
        // ms for up to 20 s; the ASSERT only leaves this function.
        QElapsedTimer clock;
        clock.start();
        while (!bus_.interface()->isServiceRegistered(kService).value()) {
            ASSERT_LT(clock.elapsed(), 20000)
                << "the screen-saver mock did not start; see " << log_;
            QThread::msleep(20);
        }
        // Arguments are interface, method, input signature, output signature and the method body,
        // so every Inhibit answers cookie 7 and tests can expect UnInhibit(7).
        MockCall(QStringLiteral("AddMethod"),
                 {kService, QStringLiteral("Inhibit"), QStringLiteral("ss"), QStringLiteral("u"),
                  QStringLiteral("ret = 7")});
        MockCall(QStringLiteral("AddMethod"), {kService, QStringLiteral("UnInhibit"),
                                               QStringLiteral("u"), QString(), QString()});
    }
    QDBusMessage MockCall(const QString& method, const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kMock, method);
        call.setArguments(arguments);
        // Waits up to 5 s; a reply that is not a ReplyMessage is recorded as a failure but still
        // returned.
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 5000);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply;
    }
    // The screen saver's calls so far, as "Method(arguments)".
    std::vector<std::string> Calls() {
        const QDBusMessage reply = MockCall(QStringLiteral("GetCalls"), {});
        std::vector<std::string> calls;
        // GetCalls answers an array of (time, method, arguments) structures; the time is read only
        // to reach the other fields.
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QString method;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> method >> arguments;
            list.endStructure();
            QStringList texts;
            for (const QVariant& argument : arguments)
                texts << argument.toString();
            calls.push_back((method + "(" + texts.join(", ") + ")").toStdString());
        }
        list.endArray();
        // Clearing after each read makes every Calls() report only what happened since the
        // previous one.
        MockCall(QStringLiteral("ClearCalls"), {});
        return calls;
    }

    std::string log_;
    PrivateBus daemon_;
    QDBusConnection bus_;
    pid_t mock_ = -1;
};

const std::string kInhibit = "Inhibit(MIRVO DRO, Dividing: keep the screen on)";

TEST_F(ScreenSaver, InhibitIsTakenOnceAndReleasedWithItsCookie) {
    StartScreenSaver();
    {
        TSleepInhibitor inhibitor(bus_);
        std::string problem;
        EXPECT_TRUE(inhibitor.SetSleep(true, problem)) << problem;
        // A second request while held sends nothing, which the single Inhibit below shows.
        EXPECT_TRUE(inhibitor.SetSleep(true, problem));
        EXPECT_TRUE(inhibitor.Inhibited());
        EXPECT_EQ(Calls(), std::vector<std::string>{kInhibit});
        EXPECT_TRUE(inhibitor.SetSleep(false, problem));
        EXPECT_FALSE(inhibitor.Inhibited());
        EXPECT_EQ(Calls(), std::vector<std::string>{"UnInhibit(7)"});
        EXPECT_TRUE(inhibitor.SetSleep(true, problem));
        // Drains the renewed Inhibit so the check after the scope sees only the destructor's
        // release.
        Calls();
    }
    EXPECT_EQ(Calls(), std::vector<std::string>{"UnInhibit(7)"}) << "released when destroyed";
}

TEST_F(ScreenSaver, SessionWithoutScreenSaverFailsWithAReason) {
    // No StartScreenSaver here, so nothing owns the screen-saver name on this bus.
    TSleepInhibitor inhibitor(bus_);
    std::string problem;
    EXPECT_FALSE(inhibitor.SetSleep(true, problem));
    EXPECT_FALSE(inhibitor.Inhibited());
    EXPECT_FALSE(problem.empty());
}

// The stored setting is in force from the start; the switch releases it; shut-down releases
// what is held.
TEST_F(ScreenSaver, WindowAppliesTheStoredSettingAndTheSwitch) {
    StartScreenSaver();
    // Written before Create() so the stored setting is already in force when the window starts.
    WriteWholeFile(folder.file("DROAPPconfig.ini"), "[APP]\nDisableSleepMode=1\n");
    Create();
    EXPECT_EQ(Calls(), std::vector<std::string>{kInhibit});
    ClickEntry(QStringLiteral("lbiAndroidSettings"));
    Control<QCheckBox>("swDisableSleepMode")->click();
    EXPECT_EQ(Calls(), std::vector<std::string>{"UnInhibit(7)"});
    Control<QCheckBox>("swDisableSleepMode")->click();
    EXPECT_EQ(Calls(), std::vector<std::string>{kInhibit});
    form.reset();
    EXPECT_EQ(Calls(), std::vector<std::string>{"UnInhibit(7)"});
    EXPECT_TRUE(messages.empty());
}

} // namespace
