// The parts the controller link is built of, each on its own: the settings store, the exchange,
// the poll and the connection.

#include "../axis/TempFolder.h"
#include "AtomicFile.h"
#include "Exchange.h"
#include "FdLink.h"
#include "LinkConnection.h"
#include "LinkPoll.h"
#include "ScriptedLink.h"
#include "SettingsStore.h"
#include "SimBluetooth.h"
#include "Transport.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ThreeAxes {
    ThreeAxes() {
        for (int i = 0; i < 3; ++i)
            axes[i].SetName("DROAxis_" + std::to_string(i));
    }
    std::array<TDROAxis*, 3> All() { return {&axes[0], &axes[1], &axes[2]}; }
    std::array<TDROAxis, 3> axes;
};

// A refused write during an action is kept, the first one only, and taken once; a file that
// cannot be used as it stands is kept as the load error.
TEST(SettingsStore, KeepsTheErrorsForTheWindow) {
    TempFolder folder;
    ThreeAxes three;
    TControllerSettingsStore store(folder.path());
    EXPECT_EQ(store.FileName(), folder.file("DROconfig.ini"));
    WriteWholeFile(store.FileName(), "[DROAxis_1Settings]\nCurrentW0Index=7\n");
    store.LoadKeepingError(three.All());
    EXPECT_EQ(store.LoadError(), std::optional<std::string>("Work piece index out of bounds"));

    std::filesystem::remove(store.FileName());
    std::filesystem::create_directory(store.FileName()); // no file can replace a folder
    WriteWholeFile(store.FileName() + "/keep", "x");
    const std::array<const TDROAxis*, 3> axes{&three.axes[0], &three.axes[1], &three.axes[2]};
    EXPECT_THROW(store.Save(axes), EFileWriteError);
    store.SaveKeepingError(axes);
    store.SaveKeepingError(axes);
    const auto kept = store.TakeSaveError();
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find(store.FileName()), std::string::npos) << *kept;
    EXPECT_FALSE(store.TakeSaveError()) << "told once";
}

// Only a reply that came whole with a valid CRC counts as the controller answering; without a
// link nothing is sent at all.
TEST(Exchange, OnlyAValidReplyCountsAsAnAnswer) {
    ScriptedSocket socket;
    socket.Connect();
    bool linked = false;
    std::vector<std::string> debug;
    int replied = 0;
    TExchange exchange([&] { return linked ? &socket : nullptr; },
                       [&](const std::string& line) { debug.push_back(line); });
    exchange.SetOnReplied([&] { ++replied; });
    TBytes in(101);
    std::uint32_t length = 0;
    EXPECT_EQ(exchange.SendReceive(DRO_SET_ZERO, 0, nullptr, 0, length, in, 100),
              DRO_ERR_SEND_FAIL);
    EXPECT_TRUE(socket.sent.empty());

    linked = true;
    TBytes bad = ReplyFrame(DRO_SET_ZERO, 0, {});
    bad.back() ^= 0xFF;
    socket.script = {{{0, bad}}, {{0, ReplyFrame(DRO_SET_ZERO, 0, {})}}};
    EXPECT_EQ(exchange.SendReceive(DRO_SET_ZERO, 0, nullptr, 0, length, in, 100), DRO_ERR_CRC);
    EXPECT_EQ(replied, 0);
    EXPECT_EQ(exchange.SendReceive(DRO_SET_ZERO, 0, nullptr, 0, length, in, 100), DRO_SUCCESS);
    EXPECT_EQ(replied, 1);
    EXPECT_FALSE(ConnectionPending) << "cleared on the way out";
}

// The poll over a board of its own: the first request goes out at once when the poll starts;
// three time-outs in a row back it off, and another command's answer ends the back-off.
TEST(LinkPoll, StartsAtOnceAndBacksOffAfterThreeTimeOuts) {
    sim::ControllerSimulator board;
    board.Start();
    TFdLink link(board.TakeClientSocket());
    struct LinkSocket : TBluetoothSocket {
        explicit LinkSocket(TFdLink& l) : link(l) {}
        void Connect() override {}
        bool Connected() const override { return link.Open(); }
        void SendData(const TBytes& data, int waitMs) override { link.Send(data, waitMs); }
        TBytes ReceiveData(int waitMs) override { return link.Receive(waitMs); }
        void Close() override { link.Close(); }
        TFdLink& link;
    } socket(link);
    ThreeAxes three;
    std::vector<std::string> debug;
    const auto source = [&socket]() -> TBluetoothSocket* { return &socket; };
    const auto line = [&debug](const std::string& l) { debug.push_back(l); };
    TExchange exchange(source, line);
    TLinkPoll poll(exchange, source, three.All(), line);
    std::vector<int> results;
    poll.SetOnPolled([&](int result) { results.push_back(result); });
    board.WithBoard([](sim::Board& b, double now) {
        b.SetPosition(1, 4321, now);
        return 0;
    });

    poll.Timer().setInterval(60000);
    poll.Start();
    QCoreApplication::processEvents();
    EXPECT_EQ(results, std::vector<int>{DRO_SUCCESS}) << "without waiting an interval";
    EXPECT_EQ(three.axes[1].mGetCurrentEncoderPosition(), 4321);
    poll.Timer().stop();

    board.InjectFault(sim::Fault::NoReply, 3);
    for (int i = 0; i < 3; ++i)
        poll.Tick();
    EXPECT_TRUE(poll.Health().BackedOff());
    poll.ControllerAnswered();
    EXPECT_FALSE(poll.Health().BackedOff());
    EXPECT_EQ(poll.Read(), DRO_SUCCESS);
    board.Stop();
}

class Connection : public testing::Test {
protected:
    Connection() : connection(manager, health) {
        connection.SetDebug([this](const std::string& l) { debug.push_back(l); });
        connection.SetMessages([this](const std::string& m) { shown.push_back(m); });
        connection.SetOnUp([this](int cause) { ups.push_back(cause); });
        connection.SetOnDown([this](int cause) { downs.push_back(cause); });
    }
    sim::SimBluetoothManager manager;
    TLinkHealth health;
    TLinkConnection connection;
    std::vector<std::string> debug, shown;
    std::vector<int> ups, downs;
};

// Every disconnect is told with its cause, with or without a link; a disconnect ends the wish
// for a link, so nothing reconnects.
TEST_F(Connection, DisconnectsAreToldWithTheirCause) {
    EXPECT_EQ(connection.Connect("MIRVO_DRO", "", true), DRO_SUCCESS);
    EXPECT_EQ(ups, std::vector<int>{DRO_LINK_BY_OPERATOR});
    EXPECT_EQ(connection.Disconnect(DRO_LINK_BOOT_LOADER), DRO_SUCCESS);
    EXPECT_EQ(connection.Disconnect(DRO_LINK_BY_OPERATOR), DRO_ERR_NOT_ACCEPTED);
    EXPECT_EQ(downs, (std::vector<int>{DRO_LINK_BOOT_LOADER, DRO_LINK_BY_OPERATOR}));
    connection.CheckLost();
    EXPECT_FALSE(connection.ReconnectTimer().isActive());
    EXPECT_TRUE(shown.empty());
}

// A wanted link that drops is lost (automatic) and sought again; once the operator ends the
// wish, or switches reconnection off, nothing is sought.
TEST_F(Connection, ALostWantedLinkIsSoughtAgain) {
    ASSERT_EQ(connection.Connect("MIRVO_DRO", "", true), DRO_SUCCESS);
    manager.LastController()->Stop();
    for (int i = 0; i < 100 && connection.Connected(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    connection.CheckLost();
    EXPECT_EQ(downs, std::vector<int>{DRO_LINK_AUTOMATIC});
    EXPECT_TRUE(connection.ReconnectTimer().isActive());
    EXPECT_EQ(health.State(), TLinkHealth::TState::Reconnecting);

    connection.SetAutoReconnect(false);
    EXPECT_FALSE(connection.ReconnectTimer().isActive());
    connection.SetAutoReconnect(true);
    EXPECT_TRUE(connection.ReconnectTimer().isActive()) << "still wanted";
    connection.EndWish();
    EXPECT_FALSE(connection.ReconnectTimer().isActive());
}

} // namespace
