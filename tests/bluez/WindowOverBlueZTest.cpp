// The whole window over the BlueZ back end and the project's BlueZ mock: shut-down while BlueZ
// or the controller is slow, the adapter or BlueZ going away, and which device is connected.

#include "../axis/TempFolder.h"
#include "BlueZManager.h"
#include "DROMainForm.h"
#include "IniFile.h"
#include "MockBlueZ.h"
#include <QComboBox>
#include <QCoreApplication>

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kController = QStringLiteral("98:D3:31:F0:0D:01");
const TBytes kBuzzerOffForAxis0{0x24, 0x0A, 0x02, 0x00, 0x00, 0xEF};

class WindowOverBlueZ : public testing::Test {
protected:
    QString AddController() {
        return mock.AddDevice(kController, QStringLiteral("MIRVO_DRO"), true);
    }
    void Start() {
        manager = std::make_unique<TBlueZManager>(mock.Bus());
        TmDROMainForm::TOptions options;
        options.documentsFolder = folder.path();
        options.showMessage = [this](const QString& text) {
            messages.push_back(text.toStdString());
        };
        options.askQuestion = [](const QString&) { return true; };
        form = std::make_unique<TmDROMainForm>(*manager, options);
    }
    // Runs the event loop for a while, as the application would between the operator's taps.
    static void Run(int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    unsigned HandOvers(const QString& device) {
        return mock
            .Mock(QStringLiteral("HandOverCount"), {QVariant::fromValue(QDBusObjectPath(device))})
            .arguments()
            .value(0)
            .toUInt();
    }
    bool Shown(const std::string& text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
    // Closes and destroys the window as the application does at exit; true when the board's last
    // request was the buzzer-off of axis 0.
    bool ExitEndsWithBuzzerOff() {
        const auto board = mock.Boards().Latest();
        form->close();
        form.reset();
        const auto requests = board->Requests();
        return !requests.empty() && requests.back().bytes == kBuzzerOffForAxis0;
    }
    template <class T = QPushButton> T* Control(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) const { return Control(name); }

    TempFolder folder;
    MockBlueZ mock;
    std::unique_ptr<TBlueZManager> manager;
    std::vector<std::string> messages;
    std::unique_ptr<TmDROMainForm> form; // destroyed first
};

// BlueZ answers DisconnectProfile only after 1.5 s: the wait delivers the window's timers (the
// label timer's second and the poll) while the window is being destroyed.
TEST_F(WindowOverBlueZ, ExitWhileBlueZIsSlowToDisconnect) {
    AddController();
    Start();
    ASSERT_TRUE(form->DROController().isConnected());
    Control<QTimer>("mTMRBuzzer")->start();
    Run(300);
    mock.Mock(QStringLiteral("SetDisconnectDelay"), {1500u});
    EXPECT_TRUE(ExitEndsWithBuzzerOff());
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini")).ReadString("Connection", "BTDeviceName", ""),
              "MIRVO_DRO");
}

// The controller stopped answering: the buzzer-off waits out its time-out before the link is
// closed, and the polls before it fail.
TEST_F(WindowOverBlueZ, ExitWhileTheControllerIsSilent) {
    AddController();
    Start();
    ASSERT_TRUE(form->DROController().isConnected());
    mock.Boards().Latest()->InjectFault(sim::Fault::NoReply, 1000000);
    Run(1200);
    mock.Mock(QStringLiteral("SetDisconnectDelay"), {200u}); // overdue timers fire in the wait
    EXPECT_TRUE(ExitEndsWithBuzzerOff());
    EXPECT_TRUE(std::filesystem::exists(folder.file("DROAPPconfig.ini")));
}

// The boot loader jump closes the link on both sides: BlueZ was asked to disconnect the profile,
// so the next connect gets a fresh link handed over.
TEST_F(WindowOverBlueZ, BootLoaderJumpClosesTheLinkThroughBlueZ) {
    const QString controller = AddController();
    Start();
    Button("btnJumpBootloader")->click();
    EXPECT_FALSE(form->DROController().isConnected());
    EXPECT_TRUE(Button("btnConnect")->isEnabled());
    Button("btnConnect")->click();
    EXPECT_TRUE(form->DROController().isConnected());
    EXPECT_EQ(HandOvers(controller), 2u);
}

TEST_F(WindowOverBlueZ, AdapterOffAtConnectIsReportedAndTheNextConnectWorks) {
    AddController();
    Start();
    Button("btnDisconnect")->click();
    ASSERT_FALSE(form->DROController().isConnected());
    messages.clear();
    mock.SetPowered(false);
    Button("btnConnect")->click();
    EXPECT_TRUE(Shown("Info: No Bluetooth adapter is switched on"));
    EXPECT_FALSE(form->DROController().isConnected());
    EXPECT_TRUE(Button("btnConnect")->isEnabled());

    mock.SetPowered(true);
    Button("btnConnect")->click();
    EXPECT_TRUE(form->DROController().isConnected());
}

TEST_F(WindowOverBlueZ, BlueZGoneAtConnectIsReported) {
    AddController();
    Start();
    Button("btnDisconnect")->click();
    messages.clear();
    mock.StopBlueZ();
    Button("btnConnect")->click();
    EXPECT_TRUE(Shown("Info: The Bluetooth service (BlueZ) is not running"));
    EXPECT_FALSE(form->DROController().isConnected());
    Button("btnSearchDevices")->click(); // and the list says the same, without ending
    EXPECT_TRUE(Shown("Switch on your bluetooth adapter"));
}

// A headset whose object path sorts before the controller's must neither be connected nor
// become the configured device; only the operator's choice changes it.
TEST_F(WindowOverBlueZ, TheConfiguredControllerIsSelectedAndKept) {
    const QString headset =
        mock.AddDevice(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Headset"), true);
    const QString controller = AddController();
    Start();
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentIndex(), 1);
    EXPECT_EQ(HandOvers(controller), 1u);
    EXPECT_EQ(HandOvers(headset), 0u);
    EXPECT_EQ(form->DROController().BTDeviceName(), "MIRVO_DRO");
    Button("btnSearchDevices")->click();
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentIndex(), 1);
    EXPECT_TRUE(ExitEndsWithBuzzerOff());
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini")).ReadString("Connection", "BTDeviceName", ""),
              "MIRVO_DRO");
}

TEST_F(WindowOverBlueZ, WithOnlyOtherDevicesNothingIsSelectedOrConnected) {
    const QString headset =
        mock.AddDevice(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("Headset"), true);
    const QString phone =
        mock.AddDevice(QStringLiteral("00:11:22:33:44:66"), QStringLiteral("Phone"), true);
    Start();
    EXPECT_EQ(Control<QComboBox>("cbDevices")->count(), 2);
    EXPECT_EQ(Control<QComboBox>("cbDevices")->currentIndex(), -1);
    EXPECT_EQ(HandOvers(headset) + HandOvers(phone), 0u);
    EXPECT_FALSE(form->DROController().isConnected());

    form->close();
    form.reset();
    EXPECT_EQ(TIniFile(folder.file("DROconfig.ini")).ReadString("Connection", "BTDeviceName", ""),
              "MIRVO_DRO");

    Start(); // the operator picks the phone: that is the configured device from now on
    Control<QComboBox>("cbDevices")->setCurrentIndex(1);
    EXPECT_EQ(form->DROController().BTDeviceName(), "Phone");
}

} // namespace
