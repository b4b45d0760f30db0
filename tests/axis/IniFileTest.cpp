/*
 * Exercises TIniFile and WriteFileAtomically against real files in a TempFolder: each test seeds a
 * file with WriteWholeFile, changes or reads keys through TIniFile, calls UpdateFile to save, and
 * compares the bytes with ReadWholeFile. Two tests fork a child process, one so the kernel refuses
 * the write, one to kill saves at random moments, and judge the child only by its exit status and
 * the file it leaves.
 */
#include "IniFile.h"
#include "AtomicFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(IniFile, KeepsOrderAndUnknownKeysAndReplacesInPlace) {
    TempFolder folder;
    const std::string path = folder.file("x.ini");
    // The seed holds a comment, a key the program never writes and a blank line, all of which must
    // survive the rewrite.
    WriteWholeFile(path, "; kept comment\n[A]\nx=1\nunknown=keep me\n\n[B]\ny=2\n");
    TIniFile ini(path);
    ini.WriteInteger("A", "x", 5);
    ini.WriteString("A", "added", "new");
    ini.WriteString("C", "z", "3");
    // Section and key differ in case from the file, yet y in [B] is replaced instead of a second
    // section being added.
    ini.WriteString("b", "Y", "22"); // names match without regard to case
    ini.UpdateFile();
    // Kept keys stay in place, the added key ends its section, the new section ends the file, and
    // each section is followed by two blank lines.
    EXPECT_EQ(ReadWholeFile(path), "; kept comment\n\n\n[A]\nx=5\nunknown=keep me\nadded=new\n\n\n"
                                   "[B]\ny=22\n\n\n[C]\nz=3\n");
}

// A file that isn't there is no error: every Read method gives its default.
TEST(IniFile, MissingFileReadsDefaults) {
    TempFolder folder;
    const TIniFile ini(folder.file("none.ini"));
    EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    EXPECT_EQ(ini.ReadInt64("S", "k", -7), -7);
    EXPECT_TRUE(ini.ReadBool("S", "k", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "k", 2.5), 2.5);
}

TEST(IniFile, DamagedValuesReadAsDefaults) {
    TempFolder folder;
    const std::string path = folder.file("bad.ini");
    WriteWholeFile(path, "[S]\nletters=abc\nempty=\nhuge=123456789012345678901234567890\n"
                         "utf8=\xC3\x28\xFF\n");
    const TIniFile ini(path, ',');
    for (const char* key : {"letters", "empty", "huge", "utf8"}) {
        EXPECT_EQ(ini.ReadInteger("S", key, 42), 42) << key;
        EXPECT_EQ(ini.ReadInt64("S", key, 42), 42) << key;
        EXPECT_FALSE(ini.ReadBool("S", key, false)) << key;
        // The 30-digit value overflows both integer types but is a valid float, so only ReadFloat
        // returns it, as the nearest double.
        EXPECT_DOUBLE_EQ(ini.ReadFloat("S", key, 4.5),
                         key == std::string("huge") ? 1.2345678901234568e29 : 4.5)
            << key;
    }
    // Invalid UTF-8 yields the default, yet an empty value is a value and comes back empty.
    EXPECT_EQ(ini.ReadString("S", "utf8", "dflt"), "dflt") << "invalid UTF-8 is not handed on";
    EXPECT_EQ(ini.ReadString("S", "empty", "dflt"), "");
}

TEST(IniFile, TextComesBackByteForByte) {
    TempFolder folder;
    const std::string path = folder.file("t.ini");
    // Besides multi-byte UTF-8 the text holds #, ;, = and brackets, which the file format itself
    // uses.
    const std::string typed = "Zahnrad \xC3\x98 40 \xE2\x80\x93 \xC2\xB0 #;=[x]";
    {
        TIniFile ini(path);
        ini.WriteString("S", "typed", typed);
        ini.WriteString("S", "broken", "line one\nline two\r");
        ini.UpdateFile();
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "typed", ""), typed);
    // Each carriage return and line feed is written as a space, so the value stays on one line.
    EXPECT_EQ(ini.ReadString("S", "broken", ""), "line one line two ")
        << "a line break must not start new keys";
}

TEST(IniFile, TextWithOuterBlanksOrQuotesComesBackUnchanged) {
    TempFolder folder;
    const std::string path = folder.file("q.ini");
    const std::vector<std::string> texts = {"  Flange ",
                                            " lead",
                                            "trail\t",
                                            "   ",
                                            "",
                                            "a \"quoted\" word",
                                            "\"whole\"",
                                            "\"",
                                            "\"\"",
                                            " \"both\" ",
                                            "\xC3\x98 Zahnrad \xE2\x80\x93 ",
                                            "plain"};
    {
        TIniFile ini(path);
        for (std::size_t i = 0; i < texts.size(); ++i)
            ini.WriteString("S", "k" + std::to_string(i), texts[i]);
        ini.UpdateFile();
    }
    const std::string file = ReadWholeFile(path);
    // A value with blanks at either end is written in double quotes; others are written bare, even
    // with quotes inside.
    EXPECT_NE(file.find("k0=\"  Flange \"\n"), std::string::npos) << file;
    EXPECT_NE(file.find("k11=plain\n"), std::string::npos) << "other values as before";
    EXPECT_NE(file.find("k5=a \"quoted\" word\n"), std::string::npos);
    const TIniFile ini(path);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(ini.ReadString("S", "k" + std::to_string(i), "dflt"), texts[i]) << i;
}

// Temporary files left by saves that were killed are removed by the next save; one that a
// running save holds is left alone.
TEST(IniFile, NextSaveRemovesTemporariesOfKilledSaves) {
    TempFolder folder;
    const std::string path = folder.file("DROconfig.ini");
    // These two temporaries, a dot, the file name, a dot and six characters, stand for killed
    // saves.
    for (const char* stale : {".DROconfig.ini.a1B2c3", ".DROconfig.ini.zzzzzz"})
        WriteWholeFile(folder.file(stale), "half a file");
    WriteWholeFile(folder.file(".DROconfig.ini.held01"), "being written");
    WriteWholeFile(folder.file(".DROAPPconfig.ini.a1B2c3"), "another file's");
    WriteWholeFile(folder.file("DROconfig.ini.keep"), "not ours");
    // The exclusive flock stands for a save still running and is held across this save.
    const int held = ::open(folder.file(".DROconfig.ini.held01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteFileAtomically(path, "[S]\nk=1\n");
    ::close(held);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the two unlocked temporaries of this file are gone; other names stay, and the save
    // leaves no temporary of its own.
    EXPECT_EQ(left, (std::vector<std::string>{".DROAPPconfig.ini.a1B2c3", ".DROconfig.ini.held01",
                                              "DROconfig.ini", "DROconfig.ini.keep"}));
}

TEST(IniFile, SaveCreatesTheFolder) {
    TempFolder folder;
    const std::string path = folder.path() + "/Documents/sub/x.ini";
    TIniFile ini(path);
    ini.WriteInteger("S", "k", 1);
    ini.UpdateFile();
    EXPECT_EQ(TIniFile(path).ReadInteger("S", "k", 0), 1);
}

// The write is refused by the kernel: a child process may only write files of 64 bytes.
TEST(IniFile, RefusedWriteNamesTheFileAndKeepsTheOldOne) {
    TempFolder folder;
    const std::string path = folder.file("DROconfig.ini");
    WriteWholeFile(path, "[S]\nk=old\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 500-byte value can't fit under 64 bytes, so the save must fail.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TIniFile ini(path);
        ini.WriteString("S", "k", std::string(500, 'n'));
        try {
            // The exit code tells the parent what happened: 0 when EFileWriteError names the file,
            // 2 when its message lacks the path, 1 when no error came; _exit skips the exit
            // handlers of the test framework.
            ini.UpdateFile();
        } catch (const EFileWriteError& e) {
            ::_exit(std::string(e.what()).find(path) != std::string::npos ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error raised, 2: message without the file name";
    EXPECT_EQ(ReadWholeFile(path), "[S]\nk=old\n");
}

// A child saves one of two versions over and over and is killed at random moments: the file
// must always hold one complete version.
TEST(IniFile, KilledDuringSavesLeavesACompleteFile) {
    TempFolder folder;
    const std::string path = folder.file("DROconfig.ini");
    // Each version is built in memory on a path that doesn't exist and never saved; 2000 keys of
    // 40 characters in 100 sections make a save long enough to be caught midway.
    const auto version = [](char fill) {
        TIniFile text("/nonexistent/x.ini");
        for (int i = 0; i < 2000; ++i)
            text.WriteString("Section" + std::to_string(i / 20), "Key" + std::to_string(i),
                             std::string(40, fill));
        return text.Text();
    };
    const std::string a = version('a'), b = version('b');
    WriteWholeFile(path, a);

    // A fixed seed repeats the same kill delays on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child alternates the two versions without end and leaves only by SIGKILL, 0.5 to
            // 20 ms after the fork.
            for (int i = 0;; ++i)
                WriteFileAtomically(path, i % 2 ? a : b);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(500, 20000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = ReadWholeFile(path);
        // Wherever the kill fell, the file is one version whole, never a mix or a truncation.
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

} // namespace
