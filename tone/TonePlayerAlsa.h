#pragma once
// The tone player on ALSA's "default" device (PulseAudio or PipeWire on a desktop, the sound
// card on a bare board): 16-bit mono at 44100 Hz, about a quarter second queued ahead of the
// output, each cycle filled with the parameters current when it is queued.
//
// The worker waits on the device's poll descriptors together with an eventfd, so StopTone wakes
// it at once instead of after a cycle; it never blocks in a write.

#include "TonePlayerBase.h"

#include <cstdint>
#include <thread>
#include <vector>

typedef struct _snd_pcm snd_pcm_t;

class TTonePlayerAlsa : public TTonePlayer {
public:
    TTonePlayerAlsa() = default;
    // Stops a running tone first; nothing the worker uses is freed before it has ended.
    ~TTonePlayerAlsa() override;

    // "Cannot create event handle." or "Cannot open waveOut device." when the output cannot be
    // set up; Running stays true until StopTone.
    void StartTone() override;
    void StopTone() override;

private:
    void PrepareOutput();
    void CleanupOutput();
    void ThreadExecute();
    // Waits for room or playback progress; false on an error or when stopping.
    bool Wait();
    // Sleeps unless StopTone wakes it first; false when stopping.
    bool Sleep(long milliseconds);
    bool WriteCycle(const std::vector<std::int16_t>& cycle);
    // Frames written but not yet played; negative on an error.
    long QueuedFrames();

    std::thread FThread;
    snd_pcm_t* FPcm = nullptr;
    int FWakeFd = -1;
    unsigned long FBufferFrames = 0;
    std::vector<std::int16_t> FCycle; // the cycle being queued
};
