#pragma once
// A private PulseAudio server with one null sink "ci" (s16le, mono, 44100 Hz), and a recorder of
// its monitor. The server is reached through PULSE_SERVER, which this sets for the process, so
// ALSA's "default" device plays into the null sink. Everything stops with the objects; the
// children also die with the test process.

#include "../axis/TempFolder.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class PulseServer {
public:
    PulseServer();
    ~PulseServer();
    bool Running() const { return pid_ > 0; }

private:
    TempFolder folder_;
    pid_t pid_ = -1;
};

// Records the null sink's monitor from construction until Stop().
class MonitorRecording {
public:
    MonitorRecording();
    ~MonitorRecording();
    // Ends the recording and returns its samples.
    std::vector<std::int16_t> Stop();

private:
    TempFolder folder_;
    std::string file_;
    pid_t pid_ = -1;
};
