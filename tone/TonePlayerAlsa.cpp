#include "TonePlayerAlsa.h"

#include "ToneCycle.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {
// ALSA prints its own diagnostics to stderr; the failure reaches the caller as an error instead.
void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

constexpr unsigned kBufferTimeUs = 500000;   // ring of half a second; cycles may be longer
constexpr unsigned kPeriodTimeUs = 10000;    // wake-ups every 10 ms while playing
constexpr long kLeadFrames = SampleRate / 4; // sound kept queued ahead of the output
} // namespace

TTonePlayerAlsa::~TTonePlayerAlsa() {
    StopTone();
    CleanupOutput();
}

void TTonePlayerAlsa::StartTone() {
    std::lock_guard<std::mutex> lock(FLock);
    if (FRunning)
        return;
    FRunning = true;
    PrepareOutput(); // raises; Running stays true, as after any failed start
    FThread = std::thread(&TTonePlayerAlsa::ThreadExecute, this);
}

void TTonePlayerAlsa::StopTone() {
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (!FRunning)
            return;
        FRunning = false;
    }
    if (FThread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(FWakeFd, &one, sizeof one);
        FThread.join();
    }
    CleanupOutput();
}

void TTonePlayerAlsa::PrepareOutput() {
    if (FPcm)
        return;
    FWakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (FWakeFd < 0)
        throw ETonePlayerError("Cannot create event handle.");
    // "default" leads to PulseAudio only if a server was reachable when ALSA read its
    // configuration; read it again so a sound server started after the panel is found too.
    snd_config_update_free_global();
    snd_lib_error_set_handler(QuietAlsaErrors);
    snd_pcm_t* pcm = nullptr;
    unsigned long bufferFrames = 0;
    bool ok = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0;
    if (ok) {
        snd_pcm_hw_params_t* hw;
        snd_pcm_hw_params_alloca(&hw);
        unsigned bufferTime = kBufferTimeUs, periodTime = kPeriodTimeUs;
        snd_pcm_uframes_t frames = 0;
        ok = snd_pcm_hw_params_any(pcm, hw) >= 0 &&
             snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
             snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE) >= 0 &&
             snd_pcm_hw_params_set_channels(pcm, hw, 1) >= 0 &&
             snd_pcm_hw_params_set_rate(pcm, hw, SampleRate, 0) >= 0 &&
             snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &bufferTime, nullptr) >= 0 &&
             snd_pcm_hw_params_set_period_time_near(pcm, hw, &periodTime, nullptr) >= 0 &&
             snd_pcm_hw_params(pcm, hw) >= 0 && snd_pcm_hw_params_get_buffer_size(hw, &frames) >= 0;
        bufferFrames = frames;
    }
    if (ok) {
        snd_pcm_sw_params_t* sw;
        snd_pcm_sw_params_alloca(&sw);
        ok = snd_pcm_sw_params_current(pcm, sw) >= 0 &&
             snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) >= 0 &&
             snd_pcm_sw_params(pcm, sw) >= 0;
    }
    if (!ok) {
        if (pcm)
            snd_pcm_close(pcm);
        ::close(FWakeFd);
        FWakeFd = -1;
        throw ETonePlayerError("Cannot open waveOut device.");
    }
    FPcm = pcm;
    FBufferFrames = bufferFrames;
}

void TTonePlayerAlsa::CleanupOutput() {
    if (FPcm) {
        snd_pcm_drop(FPcm);
        snd_pcm_close(FPcm);
        FPcm = nullptr;
    }
    if (FWakeFd >= 0) {
        ::close(FWakeFd);
        FWakeFd = -1;
    }
}

bool TTonePlayerAlsa::Wait() {
    const int count = snd_pcm_poll_descriptors_count(FPcm);
    if (count <= 0)
        return false;
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    if (snd_pcm_poll_descriptors(FPcm, fds.data(), static_cast<unsigned>(count)) != count)
        return false;
    fds[static_cast<std::size_t>(count)] = {FWakeFd, POLLIN, 0};
    for (;;) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[static_cast<std::size_t>(count)].revents)
            return false; // StopTone
        unsigned short revents = 0;
        if (snd_pcm_poll_descriptors_revents(FPcm, fds.data(), static_cast<unsigned>(count),
                                             &revents) < 0 ||
            (revents & (POLLERR | POLLNVAL)))
            return false;
        if (revents & POLLOUT)
            return true;
    }
}

bool TTonePlayerAlsa::Sleep(long milliseconds) {
    pollfd wake{FWakeFd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&wake, 1, static_cast<int>(milliseconds));
    } while (ready < 0 && errno == EINTR);
    return ready == 0; // woken: StopTone
}

bool TTonePlayerAlsa::WriteCycle(const std::vector<std::int16_t>& cycle) {
    std::size_t done = 0;
    while (done < cycle.size()) {
        const snd_pcm_sframes_t n = snd_pcm_writei(FPcm, cycle.data() + done, cycle.size() - done);
        if (n == -EAGAIN) {
            if (!Wait())
                return false;
            continue;
        }
        if (n == -EPIPE && snd_pcm_prepare(FPcm) == 0)
            continue; // the worker was held up and the output ran dry: play on, late
        if (n < 0)
            return false; // any error ends the worker
        done += static_cast<std::size_t>(n);
    }
    return true;
}

long TTonePlayerAlsa::QueuedFrames() {
    const snd_pcm_sframes_t avail = snd_pcm_avail_update(FPcm);
    if (avail == -EPIPE && snd_pcm_prepare(FPcm) == 0)
        return 0; // ran dry: everything written has been played
    if (avail < 0)
        return -1;
    return static_cast<long>(FBufferFrames) - static_cast<long>(avail);
}

void TTonePlayerAlsa::ThreadExecute() {
    // A quarter second of sound stays queued, so a worker held up on a busy machine does not
    // let the output run dry; StopTone drops it all at once. A change of frequency or pause is
    // heard from the next cycle filled after it.
    const long lead = std::min<long>(kLeadFrames, static_cast<long>(FBufferFrames) * 3 / 4);
    try {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(FLock);
                if (!FRunning)
                    return;
            }
            // The device would report room long before the lead is used up, so the worker
            // sleeps for the frames beyond it instead of waiting on the device.
            long queued;
            while ((queued = QueuedFrames()) >= lead)
                if (!Sleep((queued - lead) * 1000 / SampleRate + 1))
                    return;
            if (queued < 0)
                return;
            FillCycle(FCycle, GetFrequency(), GetPulseDuration(), GetWaitDuration());
            if (!WriteCycle(FCycle))
                return;
        }
    } catch (const std::exception&) {
        // a refill that cannot get its memory ends the worker silently, like any other failure
    }
}
