/*
 * Runs a pulseaudio child on a unix socket in a temporary folder, and records the null sink's
 * monitor with a parec child that writes raw samples to a file. The server's constructor points
 * the process environment at that folder, then waits up to 15 seconds for the socket to appear. A
 * recording's Stop() ends parec with SIGINT, then decodes the file as little-endian 16-bit
 * samples.
 */
#include "PulseServer.h"

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

PulseServer::PulseServer() {
    const std::string dir = folder_.path();
    const std::string socket = dir + "/native";
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
    pid_ = SpawnService(
        {"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
         "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1", "-L",
         "module-null-sink sink_name=ci format=s16le rate=44100 channels=1 norewinds=1"},
        {}, dir + "/pulseaudio.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    struct stat info {};
    // The socket file existing is taken as the server being ready; it is checked every 20 ms.
    while (::stat(socket.c_str(), &info) != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("PulseAudio did not start; see " + dir + "/pulseaudio.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PulseServer::~PulseServer() {
    StopService(pid_, SIGTERM);
    ::unsetenv("PULSE_SERVER");
}

MonitorRecording::MonitorRecording() : file_(folder_.file("monitor.raw")) {
    const int out = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = SpawnService({"/usr/bin/parec", "-d", "ci.monitor", "--format=s16le", "--rate=44100",
                         "--channels=1", "--latency-msec=10", "--raw"},
                        {}, folder_.file("parec.log"), out);
    ::close(out);
    // the recording must be running before anything plays
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

MonitorRecording::~MonitorRecording() {
    StopService(pid_, SIGINT);
}

std::vector<std::int16_t> MonitorRecording::Stop() {
    StopService(pid_, SIGINT);
    std::ifstream in(file_, std::ios::binary);
    std::vector<std::int16_t> samples;
    unsigned char pair[2];
    // Reads two bytes at a time and drops a trailing odd byte; bytes 0x34 then 0x12 give 0x1234.
    while (in.read(reinterpret_cast<char*>(pair), 2))
        samples.push_back(static_cast<std::int16_t>(pair[0] | (pair[1] << 8)));
    return samples;
}
