// The program itself: ended by SIGTERM, SIGHUP or SIGINT, it closes its window the normal way
// and both settings files are written.

#include "../axis/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

class ShutdownSignal : public testing::TestWithParam<int> {};

// Whether the process has a handler for the signal (its SigCgt mask in /proc).
bool CatchesSignal(pid_t process, int signal) {
    const std::string status = ReadWholeFile("/proc/" + std::to_string(process) + "/status");
    const std::size_t at = status.find("SigCgt:");
    if (at == std::string::npos)
        return false;
    const unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
    return (mask >> (signal - 1)) & 1u;
}

TEST_P(ShutdownSignal, SavesBothFilesAndEndsNormally) {
    TempFolder home;
    const std::string log = home.file("panel.log");
    const pid_t panel = ::fork();
    ASSERT_GE(panel, 0);
    if (panel == 0) {
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
        std::freopen(log.c_str(), "w", stderr);
        ::execl(DRO_PROGRAM, DRO_PROGRAM, "--demo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The window is up once the demo's settings folder exists; then give it a few polls.
    const std::string folder = home.path() + "/Documents/MIRVO DRO demo";
    for (int i = 0; i < 300 && !std::filesystem::exists(folder + "/DROconfig.ini"); ++i)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(::kill(panel, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(panel, &status, 0), panel);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                   << ReadWholeFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/DROAPPconfig.ini"));
    EXPECT_NE(ReadWholeFile(folder + "/DROconfig.ini").find("BTDeviceName=MIRVO_DRO"),
              std::string::npos)
        << "saved by the controller link at its end";
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownSignal, testing::Values(SIGTERM, SIGHUP, SIGINT));

// A damaged settings file brings a message box while the window is still being built; a
// SIGTERM then dismisses the box and the window closes the normal way once it stands.
TEST(ShutdownSignalAtStart, ABoxDuringStartUpDoesNotStopTheNormalClose) {
    TempFolder home;
    const std::string log = home.file("panel.log");
    const std::string folder = home.path() + "/Documents/MIRVO DRO demo";
    std::filesystem::create_directories(folder);
    WriteWholeFile(folder + "/DROconfig.ini", "[Settings\nTimerInterval=250\n");
    const pid_t panel = ::fork();
    ASSERT_GE(panel, 0);
    if (panel == 0) {
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
        std::freopen(log.c_str(), "w", stderr);
        ::execl(DRO_PROGRAM, DRO_PROGRAM, "--demo", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The panel catches SIGTERM from before the window is built, so from before the box opens.
    bool caught = false;
    for (int i = 0; i < 200 && !caught; ++i) {
        std::this_thread::sleep_for(50ms);
        caught = CatchesSignal(panel, SIGTERM);
    }
    std::this_thread::sleep_for(500ms); // most likely the box is open by now; either way it goes
    ASSERT_EQ(::kill(panel, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(panel, &status, 0), panel);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                   << ReadWholeFile(log);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/DROAPPconfig.ini"));
    EXPECT_NE(ReadWholeFile(folder + "/DROconfig.ini").find("TimerInterval=250"), std::string::npos)
        << "what could be read was saved again";
}

} // namespace
