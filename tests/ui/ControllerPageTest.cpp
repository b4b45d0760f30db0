// The controller page over the simulated board: the report line for line, its failures, the
// version check at start for several firmware versions, and the boot loader.

#include "IniFile.h"
#include "VersionInfo.h"
#include "WindowFixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {

// Command codes used to aim faults at one kind of request and to build the requests a test
// expects.
constexpr std::uint8_t kGetDeviceInfo = 5, kGetParams = 11, kGetUid = 18;

TEST(Versions, CompareVersionsGivesFourVerdicts) {
    struct Case {
        std::uint16_t fw[3];
        int result;
        const char* text;
    };
    // Firmware against app 0.3.4: the same version gives 0, a later patch 1, another minor -3, and
    // another major -4 whatever the minor; the not-compatible text ends in a space.
    const Case cases[] = {
        {{0, 3, 4}, 0, "Firmware and App version compatible"},
        {{0, 3, 7}, 1, "Firmware and App version compatible"},
        {{0, 2, 4}, -3, "Firmware and App version compatible but different Features"},
        {{1, 3, 4}, -4, "Firmware and App version not compatible "},
        {{1, 2, 9}, -4, "Firmware and App version not compatible "}, // major before minor
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(CompareVersions(0, 3, 4, c.fw[0], c.fw[1], c.fw[2], text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(Versions, ProductVersionParsing) {
    struct Case {
        const char* text;
        std::uint16_t major, minor, patch;
    };
    // Fields are split at dots. Missing ones become 0 and a fourth is ignored. A field that is not
    // a number becomes 0 without stopping the rest, so 1.x.3 gives 1, 0, 3.
    for (const Case& c : {Case{"0.3.4", 0, 3, 4}, Case{"1.2", 1, 2, 0}, Case{"2.0.1.5", 2, 0, 1},
                          Case{"a.b.c", 0, 0, 0}, Case{"Keine Produktversion gefunden", 0, 0, 0},
                          Case{"7", 7, 0, 0}, Case{"1.x.3", 1, 0, 3}}) {
        // Seeded with 9 so that a field the parser leaves unwritten shows up as a mismatch.
        std::uint16_t major = 9, minor = 9, patch = 9;
        ParseVersion(c.text, major, minor, patch);
        EXPECT_EQ((std::array<int, 3>{major, minor, patch}),
                  (std::array<int, 3>{c.major, c.minor, c.patch}))
            << c.text;
    }
    std::uint16_t major = 9, minor = 9, patch = 9;
    // The app's own version, the one the compatibility cases and the report compare against.
    GetAppVersion(major, minor, patch);
    EXPECT_EQ((std::array<int, 3>{major, minor, patch}), (std::array<int, 3>{0, 3, 4}));
}

class ControllerPage : public WindowTest {
protected:
    // Each test starts with the window created over the simulated board and a known UID, and with
    // the start-up requests discarded.
    ControllerPage() {
        Create();
        // Set after Create, so only reports read later show it; each part is printed as eight hex
        // digits, 0x12AB as 000012AB.
        Board()->WithBoard([](sim::Board& b, double) {
            b.Uid() = {0x12AB, 0xDEADBEEF, 0};
            return 0;
        });
        // Leaves TakeRequests in a test holding only what that test caused.
        TakeRequests();
    }
    QString Pane() const { return Control<QPlainTextEdit>("meDeviceInfoDebug")->toPlainText(); }
    // The block the report gives for one axis with the board's default parameters, framed by 32
    // dashes above and below.
    static QString AxisBlock(int axis) {
        QStringList lines{
            QString(32, '-'),
            QStringLiteral("DRO controller parameters of Axis : DROAxis_%1").arg(axis),
            "Warn level 0: 0.5 degree",
            "Warn level 1: 1.5 degree",
            "Warn level 2: 3 degree",
            "Buzzer frequency warn level rough: 7000 mHz",
            "Buzzer frequency warn level fine: 1500 mHz",
            "Transmission: ",
            "Numerator: 1",
            "Denominator: 1",
            "Encoder resolution: 7200 increments",
            "Dividers: "};
        // Listed for slots 0 to 9 in this order; the parameters test changes slot 9 on axis 2.
        const int dividers[] = {1, 2, 3, 4, 5, 6, 8, 12, 24, 100};
        for (int slot = 0; slot < 10; ++slot)
            lines << QStringLiteral("Divider index %1 divider value %2")
                         .arg(slot)
                         .arg(dividers[slot]);
        lines << QString(32, '-');
        return lines.join('\n');
    }
    static QString Identity() {
        // The head of the report: app version, controller identity, the verdict for firmware 0.3.4
        // against app 0.3.4, then the UID.
        return QStringList{"Application version: 0.3.4",
                           QString(32, '-'),
                           "DRO controller information:",
                           "Firmware name: MIRVO_FW",
                           "Firmware version: V0.3.4",
                           "Hardware version: V1.0",
                           "Compilation date: Dec 13 2026 09:15:00",
                           "Firmware and App version compatible",
                           QString(32, '-'),
                           "UID: 000012AB:DEADBEEF:00000000"}
            .join('\n');
    }
};

TEST_F(ControllerPage, ReportLineForLineAndTheLabels) {
    EXPECT_EQ(Control<QLabel>("lblFirmwareVersion")->text(), QStringLiteral("xxxxxxxx"));
    // Opening the device page reads the report without a button press.
    ClickEntry(QStringLiteral("lbiDevice"));
    EXPECT_EQ(CurrentPage(), Tab("tabDeviceInformation"));
    // Identity, then one block for each of the three axes, joined by newlines with none at the
    // end.
    const QString report =
        Identity() + '\n' + AxisBlock(0) + '\n' + AxisBlock(1) + '\n' + AxisBlock(2);
    EXPECT_EQ(Pane(), report);
    EXPECT_EQ(Control<QLabel>("lblFirmwareVersion")->text(), QStringLiteral("V0.3.4"));
    EXPECT_EQ(Control<QLabel>("lblHardwareVersion")->text(), QStringLiteral("V1.0"));
    EXPECT_EQ(Control<QLabel>("lblHardwareName")->text(), QStringLiteral("MIRVO_FW"));
    EXPECT_EQ(Control<QLabel>("lblAxisCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(Control<QLabel>("lblCompilation")->text(), QStringLiteral("Dec 13 2026 09:15:00"));
    Button("btnGetDeviceInfo")->click();
    EXPECT_EQ(Pane(), report) << "replaced, not added";
}

TEST_F(ControllerPage, FailuresOfTheReport) {
    Control<QPlainTextEdit>("meDeviceInfoDebug")->setPlainText(QStringLiteral("earlier"));
    // With no reply to the first request, the report stops at once.
    Board()->InjectFaultFor(kGetDeviceInfo, sim::Fault::NoReply);
    Button("btnGetDeviceInfo")->click();
    // The error line is appended to what was there, double space and all.
    EXPECT_EQ(Pane(), QStringLiteral("earlier\nError on  transfer"));
    EXPECT_EQ(Control<QLabel>("lblFirmwareVersion")->text(), QStringLiteral("xxxxxxxx"));
    // Only the failed request goes out; the UID and parameter reads are skipped.
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(kGetDeviceInfo, {})}) << "nothing more";

    // A refused UID read leaves the UID as zeros rather than ending the report.
    Board()->InjectFaultFor(kGetUid, sim::Fault::NotAccepted);
    Board()->InjectFaultFor(kGetParams, sim::Fault::NoReply); // axis 0's read
    Button("btnGetDeviceInfo")->click();
    QString expected = Identity();
    expected.replace(QStringLiteral("000012AB:DEADBEEF:00000000"),
                     QStringLiteral("00000000:00000000:00000000"));
    EXPECT_EQ(Pane(), expected + '\n' + AxisBlock(1) + '\n' + AxisBlock(2));

    // the version check's own request unanswered: no verdict, and the pane says why
    Board()->InjectFaultFor(kGetDeviceInfo, sim::Fault::NoReply);
    messages.clear();
    // 0 here means no verdict; the reason goes on the pane and no box is shown.
    EXPECT_EQ(form->CheckCompatibility(), 0);
    EXPECT_TRUE(Pane().endsWith(QStringLiteral("\nVersion check: the controller did not answer")));
    EXPECT_TRUE(messages.empty());
}

// What the controller holds reaches the model, the pages and the settings file.
TEST_F(ControllerPage, ParametersReadBackReachThePagesAndTheFile) {
    // Axis 2's parameters are changed on the board before the report reads them back.
    Board()->WithBoard([](sim::Board& b, double) {
        b.Axis(2).params.numerator = 40;
        b.Axis(2).params.resolution = 4000;
        b.Axis(2).params.dividers[9] = 360;
        return 0;
    });
    Button("btnGetDeviceInfo")->click();
    EXPECT_TRUE(Pane().contains(
        QStringLiteral("Numerator: 40\nDenominator: 1\nEncoder resolution: 4000 increments")));
    ClickEntry(QStringLiteral("lbiTransmission"));
    EXPECT_EQ(Box("nbGearNumerator")->text(), QStringLiteral("40"));
    // The settings file is read only after the form is closed and destroyed, when the test expects
    // it to have been written.
    form->close();
    form.reset();
    const TIniFile saved(folder.file("DROconfig.ini"));
    EXPECT_EQ(saved.ReadInteger("DROAxis_2Transmission", "Numerator", 0), 40);
    EXPECT_EQ(saved.ReadInteger("DROAxis_2Transmission", "EncoderResolution", 0), 4000);
    EXPECT_EQ(saved.ReadInteger("DROAxis_2DRO", "CustomDivider", 0), 360);
}

// Taps on the connection page's labels or blank space do nothing; "Controller…" opens the
// controller page.
TEST_F(ControllerPage, OnlyTheControllerButtonLeadsThere) {
    // Shown so the widgets have their laid-out sizes, which the taps near their corners depend on.
    form->show();
    form->OpenPage(QStringLiteral("tabConnection"));
    // A tap is a press with the left button held, then a release with none, sent straight to the
    // widget without going through the window.
    const auto tap = [](QWidget* target, QPoint at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        }
    };
    QWidget* content = Control<QWidget>("ConnectionPage"); // the page's content below its bar
    for (QWidget* label : std::initializer_list<QWidget*>{Control<QLabel>("lblDevices"),
                                                          Control<QLabel>("lblConnectionGroup"),
                                                          Control<QLabel>("lblReconnect")})
        tap(label, QPoint(2, 2));
    tap(content, QPoint(content->width() - 2, content->height() - 2)); // blank space
    tap(Tab("tabConnection"), QPoint(2, Tab("tabConnection")->height() - 2));
    EXPECT_EQ(CurrentPage(), Tab("tabConnection"));

    Button("btnController")->click();
    EXPECT_EQ(CurrentPage(), Tab("tabDeviceInformation"));
    EXPECT_TRUE(Button("btnDisconnect")->isEnabled());
}

// Asked first, "No" the default: a stray tap on the touch screen takes nothing off the machine.
TEST_F(ControllerPage, BootLoaderJumpThenTheLinkIsClosed) {
    // A poll first, then its requests dropped, so the checks below see only what the jump sends.
    Poll();
    TakeRequests();
    // Kept in a local so its request log can still be read after the form is destroyed.
    const auto board = Board();
    answerYes = false;
    Button("btnJumpBootloader")->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].rfind("Put the controller into its boot loader?", 0), 0u);
    EXPECT_TRUE(TakeRequests().empty());
    EXPECT_TRUE(Link().isConnected());

    answerYes = true;
    Button("btnJumpBootloader")->click();
    // Exactly one request, code 99 with no payload, once the operator agrees.
    EXPECT_EQ(TakeRequests(), std::vector<TBytes>{Request(99, {})});
    EXPECT_FALSE(Link().isConnected());
    EXPECT_FALSE(Link().mDROTimer().isActive());
    // With the link closed, the read-out shows its placeholder and the connect button comes back.
    EXPECT_EQ(Text(Row(0).Value), QStringLiteral("XXX.XX"));
    EXPECT_TRUE(Button("btnConnect")->isEnabled());
    EXPECT_FALSE(Button("btnDisconnect")->isEnabled());
    form.reset();
    EXPECT_TRUE(board->Requests().empty()) << "nothing after the jump, not even buzzer-off";
}

// The check at start, for four firmware versions: the verdict on the pane, a box and the
// status line for those that do not fit, and polling in every case.
TEST(VersionCheckAtStart, EachFirmwareGetsItsVerdict) {
    // Each case builds its own window, since the check runs while the window is created.
    struct Case {
        std::uint8_t major, minor, patch;
        const char* verdict;
        bool box;
    };
    const Case cases[] = {
        {0, 3, 4, "Firmware and App version compatible", false},
        {0, 3, 7, "Firmware and App version compatible", false},
        {0, 2, 4, "Firmware and App version compatible but different Features", true},
        {1, 3, 4, "Firmware and App version not compatible ", true},
    };
    for (const Case& c : cases) {
        // WindowTest's members are protected and a gtest test needs a TestBody, so this local
        // class supplies an empty one and re-exposes what the loop uses.
        class Start : public WindowTest {
        public:
            void TestBody() override {}
            using WindowTest::Control;
            using WindowTest::Create;
            using WindowTest::form;
            using WindowTest::manager;
            using WindowTest::messages;
        } start;
        // The firmware version must be set before Create, because the check runs during creation.
        start.manager.SetControllerSetup([&c](sim::ControllerSimulator& board) {
            board.WithBoard([&c](sim::Board& b, double) {
                b.Identity().firmwareMajor = c.major;
                b.Identity().firmwareMinor = c.minor;
                b.Identity().firmwarePatch = c.patch;
                return 0;
            });
        });
        start.Create();
        const auto& form = start.form;
        // The unary plus on the failure message prints the uint8_t minor as a number, not a
        // character.
        EXPECT_TRUE(start.Control<QPlainTextEdit>("meDeviceInfoDebug")
                        ->toPlainText()
                        .endsWith(QString::fromLatin1(c.verdict)))
            << +c.minor;
        // Only a verdict that does not fit brings a box, holding exactly the verdict's text.
        EXPECT_EQ(start.messages,
                  c.box ? std::vector<std::string>{c.verdict} : std::vector<std::string>{});
        // The status pane carries the verdict exactly when a box was shown.
        EXPECT_EQ(start.Control<QPlainTextEdit>("meDebug")->toPlainText().contains(
                      QString::fromLatin1(c.verdict)),
                  c.box);
        EXPECT_TRUE(form->DROController().mDROTimer().isActive()) << "polled as usual";
        EXPECT_EQ(form->DROController().ReadControllerInfo(), DRO_SUCCESS);
    }
}

} // namespace
