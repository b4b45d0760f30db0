#pragma once
// The tone player: an endless pulsed sine tone (a pulse of sine, a pause of silence, again and
// again) on the computer's audio output, until it is stopped. Frequency, pulse and pause may be
// changed while it plays; a change is heard from the next refilled cycle on.
//
// The three parameters are single 32-bit values read by the worker thread at each refill, so
// they are atomics; Running is guarded by a lock.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <stdexcept>

class ETonePlayerError : public std::runtime_error {
public:
    explicit ETonePlayerError(const std::string& message) : std::runtime_error(message) {}
};

class TTonePlayer {
public:
    TTonePlayer() = default;
    virtual ~TTonePlayer() = default;
    TTonePlayer(const TTonePlayer&) = delete;
    TTonePlayer& operator=(const TTonePlayer&) = delete;

    virtual void SetFrequency(std::int32_t value) { FFrequency = value; }
    virtual void SetPulseDuration(std::int32_t value) { FPulseDuration = value; }
    virtual void SetWaitDuration(std::int32_t value) { FWaitDuration = value; }
    virtual std::int32_t GetFrequency() const { return FFrequency; }
    virtual std::int32_t GetPulseDuration() const { return FPulseDuration; }
    virtual std::int32_t GetWaitDuration() const { return FWaitDuration; }

    // Starts playing with the current parameters; nothing when already running. Raises
    // ETonePlayerError when the output cannot be opened; Running then stays true until StopTone.
    virtual void StartTone() {}
    // Stops playing and returns once the worker has ended and the output is closed.
    virtual void StopTone() {}

    // True from a start request until the next stop, also after a start that failed.
    bool Running() const {
        std::lock_guard<std::mutex> lock(FLock);
        return FRunning;
    }

protected:
    mutable std::mutex FLock; // guards FRunning
    bool FRunning = false;

private:
    std::atomic<std::int32_t> FFrequency{1000};    // Hz
    std::atomic<std::int32_t> FPulseDuration{200}; // ms
    std::atomic<std::int32_t> FWaitDuration{200};  // ms
};
