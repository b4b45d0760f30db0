#pragma once
// A main window over the simulated adapter, its settings in a temporary folder, and its
// message boxes and questions answered at once and recorded.

#include "../axis/TempFolder.h"
#include "DROMainForm.h"
#include "LongPress.h"
#include "NumberBox.h"
#include "SimBluetooth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// A tone player that only keeps its state, so tests see what the window asks of it.
class FakeTonePlayer : public TTonePlayer {
public:
    void StartTone() override {
        std::lock_guard<std::mutex> lock(FLock);
        FRunning = true;
        ++starts;
    }
    void StopTone() override {
        std::lock_guard<std::mutex> lock(FLock);
        FRunning = false;
    }
    int starts = 0;
};

class WindowTest : public testing::Test {
protected:
    explicit WindowTest(std::vector<sim::DeviceEntry> paired = {{"MIRVO_DRO", "98:D3:31:F0:0D:01"}})
        : manager(std::move(paired)) {}

    void Create() {
        TmDROMainForm::TOptions options;
        options.documentsFolder = folder.path();
        options.showMessage = [this](const QString& text) {
            messages.push_back(text.toStdString());
            if (duringMessage)
                duringMessage();
        };
        options.askQuestion = [this](const QString& question) {
            questions.push_back(question.toStdString());
            return answerYes;
        };
        if (fakeTone)
            options.createTonePlayer = [this] {
                auto player = std::make_unique<FakeTonePlayer>();
                tone = player.get();
                return player;
            };
        // no screen saver unless a test brings one: the user's session bus stays untouched
        options.sessionBus = sessionBus ? *sessionBus : QDBusConnection(QStringLiteral("none"));
        form = std::make_unique<TmDROMainForm>(manager, options);
    }
    TDROController& Link() { return form->DROController(); }
    std::shared_ptr<sim::ControllerSimulator> Board() const { return manager.LastController(); }
    // Sets something on the board, then runs one poll (as the poll timer would).
    void Poll(const std::function<void(sim::Board&, double)>& change = {}) {
        if (change)
            Board()->WithBoard([&](sim::Board& b, double now) {
                change(b, now);
                return 0;
            });
        Link().DROTimer();
    }
    QString Text(QWidget* w) const { return static_cast<QPushButton*>(w)->text(); }
    // The requests the board received since the last call, as whole frames.
    std::vector<TBytes> TakeRequests() {
        std::vector<TBytes> frames;
        for (const auto& request : Board()->Requests())
            frames.push_back(request.bytes);
        Board()->ClearRequests();
        return frames;
    }
    // A request frame as the panel builds it: "$", command, length, payload, end byte.
    static TBytes Request(std::uint8_t command, const TBytes& payload) {
        TBytes frame{0x24, command, static_cast<std::uint8_t>(payload.size())};
        for (const std::uint8_t byte : payload)
            frame.push_back(byte);
        frame.push_back(0xEF);
        return frame;
    }
    static TBytes AxisAndI64(std::uint8_t axis, std::int64_t value) {
        TBytes payload{axis};
        for (int i = 0; i < 8; ++i)
            payload.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
        return payload;
    }
    QWidget* CurrentPage() const;

    // --- the window's controls, by their object names -----------------------------------------
    template <class T = QWidget> T* Control(const QString& name) const {
        T* control = form->findChild<T*>(name);
        if (!control)
            ADD_FAILURE() << "no control named " << name.toStdString();
        return control;
    }
    QPushButton* Button(const QString& name) const { return Control<QPushButton>(name); }
    TNumberBox* Box(const QString& name) const { return Control<TNumberBox>(name); }
    QTimer* Timer(const QString& name) const { return Control<QTimer>(name); }
    // A page of the stack ("tabMain", "tabSetR0", …).
    QWidget* Tab(const QString& name) const { return Control<QWidget>(name); }
    // The seven buttons of row i, its panel and its second line.
    TAxisItem Row(int i) const {
        const auto named = [this, i](const char* prefix) {
            return Button(QString::fromLatin1(prefix) + QString::number(i));
        };
        return {named("btnAxisName"),       named("btnAxisValue"), named("btnAxisBuzzer"),
                named("btnAxisUnit"),       named("btnAxisW"),     named("btnAxisDiv"),
                named("btnAxisShiftEnable")};
    }
    QFrame* Panel(int i) const { return Control<QFrame>(QStringLiteral("pnlAxis%1").arg(i)); }
    QFrame* SecondLine(int i) const {
        return Control<QFrame>(QStringLiteral("pnlAxis%1").arg(i) + QLatin1Char('1'));
    }
    // The settings list's entry (for example "lbiTransmission"), touched as the operator does:
    // the gear button, then the entry.
    void ClickEntry(const QString& entry) const {
        Button(QStringLiteral("btnSettings"))->click();
        QListWidget* list = Control<QListWidget>(QStringLiteral("lbSettings"));
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == entry) {
                emit list->itemClicked(list->item(i));
                return;
            }
        ADD_FAILURE() << "no settings entry " << entry.toStdString();
    }
    // The long press of a button (set zero, exit), for tests that set its clock.
    TLongPress& LongPressOf(const QString& button) const {
        return *dynamic_cast<TLongPress*>(
            Button(button)->findChild<QObject*>(QStringLiteral("longPress")));
    }

    TempFolder folder;
    sim::SimBluetoothManager manager;
    std::vector<std::string> messages;
    std::function<void()> duringMessage;
    std::vector<std::string> questions; // asked of the operator, answered with answerYes
    bool answerYes = true;
    bool fakeTone = false;          // set before Create(): the window gets a FakeTonePlayer
    FakeTonePlayer* tone = nullptr; // owned by the window
    std::optional<QDBusConnection> sessionBus; // set before Create()
    std::unique_ptr<TmDROMainForm> form;
};

inline QWidget* WindowTest::CurrentPage() const {
    return Control<QStackedWidget>(QStringLiteral("tabList"))->currentWidget();
}
