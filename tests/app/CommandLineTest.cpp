// The program's command line, run as a user runs it: --help and --version print to standard
// output and end with 0, a wrong option or value prints the reason and the usage to standard
// error and ends with 2; none of them opens a window.

#include "../axis/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The exit code, or 128 plus the signal number if the child was killed, together with everything
// the run wrote to standard output and standard error.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Each run gets a fresh temporary HOME and XDG_RUNTIME_DIR and Qt's offscreen platform. The
// program therefore writes no settings outside the folder and needs no display.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    TempFolder home;
    const std::string out = home.file("out"), err = home.file("err");
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
        // The child's streams go to files, which the parent reads only after waitpid, once the
        // child has ended.
        std::freopen(out.c_str(), "w", stdout);
        std::freopen(err.c_str(), "w", stderr);
        // argv[0] is the program path itself. The vector ends in the null pointer that execv
        // requires.
        std::vector<char*> argv{const_cast<char*>(DRO_PROGRAM)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(DRO_PROGRAM, argv.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    ::waitpid(child, &status, 0);
    // A killed child maps to 128 plus its signal, as a shell reports it, so it can never equal the
    // 0 or 2 the tests expect.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadWholeFile(out);
    run.err = ReadWholeFile(err);
    return run;
}

TEST(CommandLine, HelpAndVersionPrintAndEndWell) {
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // Every listed option name and the "Usage:" header must appear in the help text. The failure
    // message prints the whole text.
    for (const char* option :
         {"--demo", "--fullscreen", "--grab", "--size", "--page", "--version", "Usage:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
    EXPECT_EQ(help.err, "");

    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // --version prints exactly one line and nothing else on standard output.
    EXPECT_EQ(version.out, "mirvo-dro " DRO_VERSION "\n");
}

// Qt's own options are the application object's, not errors.
TEST(CommandLine, QtOptionsAreLeftToQt) {
    TempFolder folder;
    const std::string png = folder.file("panel.png");
    // "-platform offscreen" is Qt's own option. The run must still end with 0, and --grab must
    // leave a non-empty image.
    const ProgramRun run = RunProgram({"-platform", "offscreen", "--demo", "--grab", png});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(ReadWholeFile(png).empty());
}

TEST(CommandLine, WrongArgumentsPrintTheUsageAndEndWithTwo) {
    // Each pair holds arguments and the reason the program must print. The sizes cover a side too
    // large for 32 bits, two sides within int range but over 8192, and one side just below 320.
    // The waits lie just outside 0 to 600.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'"},
        {{"--size", "large"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "99999999999x10"}, "--size takes sides from 320 to 8192 pixels"},
        {{"--size", "100000x100000"}, "--size takes sides from 320 to 8192 pixels"},
        {{"--size", "30000x30000"}, "--size takes sides from 320 to 8192 pixels"},
        {{"--size", "319x480"}, "--size takes sides from 320 to 8192 pixels"},
        {{"--grab"}, "Missing value after '--grab'"},
        {{"--wait", "601"}, "--wait takes seconds from 0 to 600"},
        {{"--wait", "-1"}, "--wait takes seconds from 0 to 600"},
        {{"stray"}, "Unexpected argument: stray"},
    };
    // Each case gets a fresh run. Every case must end with 2, print its reason and the usage on
    // standard error, and leave standard output empty.
    for (const auto& [args, reason] : cases) {
        const ProgramRun run = RunProgram(args);
        EXPECT_EQ(run.status, 2) << reason;
        EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
