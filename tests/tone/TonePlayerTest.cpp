// The tone player against a real PulseAudio server: what it plays is recorded from the null
// sink's monitor and checked to the sample.

#include "CpuLoad.h"
#include "PulseServer.h"
#include "ToneCycle.h"
#include "TonePlayerAlsa.h"
#include "TonePlayerFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Samples = std::vector<std::int16_t>;

Samples Cycle(std::int32_t frequency, std::int32_t pulseMs, std::int32_t waitMs) {
    Samples cycle;
    FillCycle(cycle, frequency, pulseMs, waitMs);
    return cycle;
}

TEST(ToneCycle, LengthsAndSamples) {
    EXPECT_EQ(Cycle(800, 30, 70).size(), 1323u + 3087u);
    EXPECT_EQ(Cycle(800, 30, 1000).size(), 45423u);
    EXPECT_EQ(Cycle(800, 0, 50).size(), 1u + 2205u) << "at least one pulse sample";
    EXPECT_EQ(Cycle(800, 10, -5).size(), 441u) << "no pause";
    const Samples c = Cycle(1000, 30, 70);
    const double step = static_cast<double>(1000 * TwoPi / 44100);
    for (std::size_t i = 0; i < 1323; ++i)
        ASSERT_EQ(c[i], static_cast<std::int16_t>(std::nearbyint(std::sin(i * step) * 32767.0)))
            << i;
    EXPECT_TRUE(std::all_of(c.begin() + 1323, c.end(), [](std::int16_t s) { return s == 0; }));
    const Samples quarter = Cycle(11025, 30, 0); // four samples a period: 0, 32767, 0, -32767
    EXPECT_EQ(*std::max_element(quarter.begin(), quarter.end()), 32767);
    EXPECT_EQ(*std::min_element(quarter.begin(), quarter.end()), -32767);
    const Samples silent = Cycle(0, 30, 10);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(Cycle(1000, 100000, 0).size(), 4410000u) << "no 32-bit overflow of the product";
}

TEST(TonePlayer, Defaults) {
    TTonePlayer base;
    EXPECT_EQ(base.GetFrequency(), 1000);
    EXPECT_EQ(base.GetPulseDuration(), 200);
    EXPECT_EQ(base.GetWaitDuration(), 200);
    EXPECT_FALSE(base.Running());
    base.StartTone();
    EXPECT_FALSE(base.Running()) << "the abstract player does nothing";
    EXPECT_NE(dynamic_cast<TTonePlayerAlsa*>(CreateTonePlayer().get()), nullptr);
}

TEST(TonePlayer, WithoutAServerTheOutputCannotOpen) {
    ::setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    TTonePlayerAlsa player;
    try {
        player.StartTone();
        FAIL() << "no error";
    } catch (const ETonePlayerError& e) {
        EXPECT_STREQ(e.what(), "Cannot open waveOut device.");
    }
    EXPECT_TRUE(player.Running());
    player.StartTone(); // nothing more happens, no second error
    EXPECT_TRUE(player.Running());
    player.StopTone();
    EXPECT_FALSE(player.Running());
    ::unsetenv("PULSE_SERVER");
}

class Recorded : public testing::Test {
protected:
    PulseServer server;
};

// Index of the first sample of the first complete pulse that matches `pulse` exactly.
std::ptrdiff_t FindPulse(const Samples& recording, const Samples& pulse) {
    const auto it = std::search(recording.begin(), recording.end(), pulse.begin(), pulse.end());
    return it == recording.end() ? -1 : it - recording.begin();
}

// Plays for a while and checks the recording: whole cycles, to the sample, back to back, also
// while every core of the machine is busy with something else.
struct CycleCase {
    std::int32_t pulseMs, waitMs, frequency;
};

class RecordedCycles : public Recorded, public testing::WithParamInterface<CycleCase> {};

TEST_P(RecordedCycles, EveryCycleToTheSample) {
    const CycleCase c = GetParam();
    const CpuLoad load;
    TTonePlayerAlsa player;
    player.SetFrequency(c.frequency);
    player.SetPulseDuration(c.pulseMs);
    player.SetWaitDuration(c.waitMs);
    MonitorRecording recording;
    player.StartTone();
    std::this_thread::sleep_for(600ms);
    player.StopTone();
    const Samples samples = recording.Stop();
    const Samples cycle = Cycle(c.frequency, c.pulseMs, c.waitMs);

    const bool audible =
        std::any_of(cycle.begin(), cycle.end(), [](std::int16_t s) { return s != 0; });
    if (!audible) { // pulse 0 or frequency 0: nothing to hear, ever
        EXPECT_TRUE(
            std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
        return;
    }
    const std::ptrdiff_t start = FindPulse(
        samples, Samples(cycle.begin(), cycle.begin() + std::min<std::size_t>(cycle.size(), 200)));
    ASSERT_GE(start, 0) << "no pulse found in " << samples.size() << " samples";
    // the first cycles follow each other exactly (the last one may be cut by the stop)
    const std::size_t whole = (samples.size() - static_cast<std::size_t>(start)) / cycle.size();
    ASSERT_GE(whole, 2u);
    for (std::size_t k = 0; k + 1 < whole; ++k)
        ASSERT_TRUE(
            std::equal(cycle.begin(), cycle.end(),
                       samples.begin() + start + static_cast<std::ptrdiff_t>(k * cycle.size())))
            << "cycle " << k;
}

INSTANTIATE_TEST_SUITE_P(Table, RecordedCycles,
                         testing::Values(CycleCase{30, 70, 800}, // 1323 + 3087 samples
                                         CycleCase{30, 0, 1000},
                                         CycleCase{30, -20, 2000}, // pulses back to back
                                         CycleCase{0, 50, 1000},   // a single zero sample
                                         CycleCase{30, 20, 0}));

TEST_F(Recorded, FrequencyChangeIsHeardFromARefilledCycleOn) {
    TTonePlayerAlsa player;
    player.SetFrequency(1000);
    player.SetPulseDuration(30);
    player.SetWaitDuration(20); // 2205-sample cycles
    MonitorRecording recording;
    player.StartTone();
    std::this_thread::sleep_for(300ms);
    player.SetFrequency(1500);
    std::this_thread::sleep_for(400ms);
    player.StopTone();
    const Samples samples = recording.Stop();
    const Samples low = Cycle(1000, 30, 20), high = Cycle(1500, 30, 20);
    const std::ptrdiff_t start = FindPulse(samples, Samples(low.begin(), low.begin() + 200));
    ASSERT_GE(start, 0);
    // every cycle is wholly one pitch or the other, the old pitch first, and the new one comes
    std::string sequence;
    for (std::size_t at = static_cast<std::size_t>(start); at + low.size() <= samples.size();
         at += low.size()) {
        const auto from = samples.begin() + static_cast<std::ptrdiff_t>(at);
        if (std::equal(low.begin(), low.end(), from))
            sequence += 'L';
        else if (std::equal(high.begin(), high.end(), from))
            sequence += 'H';
        else
            break; // the end of the sound
    }
    EXPECT_GE(sequence.find('H'), 3u) << sequence;
    EXPECT_NE(sequence.find('H'), std::string::npos) << sequence;
    EXPECT_EQ(sequence.find('L', sequence.find('H')), std::string::npos) << sequence;
}

// The sound lasts as long as the player ran: no more than a few tens of milliseconds after
// StopTone, whatever the cycle length.
TEST_F(Recorded, SilenceSoonAfterStop) {
    for (const std::int32_t wait : {-1, 1000}) {
        TTonePlayerAlsa player;
        player.SetFrequency(1000);
        player.SetPulseDuration(wait < 0 ? 50 : 400);
        player.SetWaitDuration(wait);
        MonitorRecording recording;
        const auto begin = std::chrono::steady_clock::now();
        player.StartTone();
        std::this_thread::sleep_for(300ms);
        const auto stopAt = std::chrono::steady_clock::now();
        player.StopTone();
        const auto stopped = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(300ms);
        const Samples samples = recording.Stop();
        const auto first =
            std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
        const auto last =
            std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
        ASSERT_NE(first, samples.end());
        const double heard =
            static_cast<double>((samples.rend() - last) - (first - samples.begin())) / SampleRate;
        const double ran = std::chrono::duration<double>(stopAt - begin).count();
        EXPECT_LT(heard, ran + 0.06) << "pause " << wait;
        EXPECT_LT(stopped - stopAt, 100ms) << "StopTone returns at once";
    }
}

// Start, stop, destroy and parameter writes from one thread while the worker plays: clean
// under ThreadSanitizer, and destroying a playing player ends its worker first.
TEST_F(Recorded, StartStopDestroyWhilePlaying) {
    for (int round = 0; round < 5; ++round) {
        auto player = std::make_unique<TTonePlayerAlsa>();
        player->SetPulseDuration(20);
        player->SetWaitDuration(10);
        player->StartTone();
        player->StartTone(); // one worker
        for (int i = 0; i < 20; ++i) {
            player->SetFrequency(500 + 50 * i);
            player->SetWaitDuration(i % 3 ? 10 : 30);
            std::this_thread::sleep_for(5ms);
        }
        if (round % 2) {
            player->StopTone();
            EXPECT_FALSE(player->Running());
            player->StopTone(); // nothing
        }
        player.reset(); // stops a playing one first
    }
}

} // namespace
