// PlayKey to the first device callback that carries the key's samples, through the SDL
// driver and a real sound server, against one device buffer measured in the same run
// (the interval between callbacks that each start one device buffer). Goal: at most
// one device buffer. Run it under scripts/with-sound-server.
//
// The driver is the benchmark build of the program's own (platform_audio_sdl_probed):
// the same source with the buffer-start probe compiled in, which calls
// OnBufferStartProbe below on the audio thread.
#include "tone/DtmfPlayer.h"

#include "platform/drivers/sdl_audio/BufferStartProbe.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/sdl_audio/ServerBuffer.h"
#include "platform/drivers/steady_clock/SteadyClock.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {
const unsigned DEVICE_BUFFER_FRAMES = DeviceBufferFrames(DTMF_SAMPLE_RATE);
constexpr int PERIOD_BUFFERS = 64;
constexpr int PERIOD_SKIP = 8; // the server may take the first buffers in a burst
constexpr double GOAL_RATIO = 1.0;
constexpr DWORD_PTR PERIOD_MARK = 1; // dwUser of the baseline's buffers

using CSteady = std::chrono::steady_clock;

// Written by the audio thread's hook, read by the benchmark thread.
std::atomic<const char*> g_pWatchedData{nullptr};
std::atomic<CSteady::rep> g_nWatchedStart{0};
CSteady::rep g_periodStarts[PERIOD_BUFFERS];
std::atomic<int> g_nPeriodStarts{0};

} // namespace

void OnBufferStartProbe(const WAVEHDR* pwh) {
    const CSteady::rep nNow = CSteady::now().time_since_epoch().count();
    if (pwh->lpData == g_pWatchedData.load(std::memory_order_acquire))
        g_nWatchedStart.store(nNow, std::memory_order_release);
    if (pwh->dwUser != PERIOD_MARK) return;
    const int n = g_nPeriodStarts.load(std::memory_order_relaxed);
    if (n < PERIOD_BUFFERS) g_periodStarts[n] = nNow;
    g_nPeriodStarts.store(n + 1, std::memory_order_release);
}

namespace {

double Seconds(CSteady::rep nTicks) {
    return std::chrono::duration<double>(CSteady::duration(nTicks)).count();
}

CSdlWaveOut g_driver;
double g_dLatency = 0.0;
double g_dPeriod = 0.0;

double MeasureDevicePeriod(HWAVEOUT hwo) {
    static std::vector<short> s_samples[PERIOD_BUFFERS];
    static WAVEHDR s_hdrs[PERIOD_BUFFERS];
    g_nPeriodStarts.store(0);
    for (int i = 0; i < PERIOD_BUFFERS; ++i) {
        s_samples[i].assign(DEVICE_BUFFER_FRAMES, 0);
        s_hdrs[i] = WAVEHDR{};
        s_hdrs[i].lpData = reinterpret_cast<char*>(s_samples[i].data());
        s_hdrs[i].dwBufferLength = static_cast<DWORD>(DEVICE_BUFFER_FRAMES * sizeof(short));
        s_hdrs[i].dwUser = PERIOD_MARK;
        waveOutPrepareHeader(hwo, &s_hdrs[i], sizeof(WAVEHDR));
    }
    for (WAVEHDR& hdr : s_hdrs)
        waveOutWrite(hwo, &hdr, sizeof(WAVEHDR));
    while (g_nPeriodStarts.load(std::memory_order_acquire) < PERIOD_BUFFERS)
        std::this_thread::yield();
    waveOutReset(hwo);
    for (WAVEHDR& hdr : s_hdrs)
        waveOutUnprepareHeader(hwo, &hdr, sizeof(WAVEHDR));
    return Seconds(g_periodStarts[PERIOD_BUFFERS - 1] - g_periodStarts[PERIOD_SKIP]) /
           (PERIOD_BUFFERS - 1 - PERIOD_SKIP);
}

void BM_DeviceBufferBaseline(benchmark::State& state) {
    const WAVEFORMATEX wfx{WAVE_FORMAT_PCM, 1, DTMF_SAMPLE_RATE, DTMF_SAMPLE_RATE * 2, 2, 16, 0};
    HWAVEOUT hwo = nullptr;
    if (waveOutOpen(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return state.SkipWithError("the device did not open");
    double dTotal = 0.0;
    for (auto _ : state) {
        const double dPeriod = MeasureDevicePeriod(hwo);
        state.SetIterationTime(dPeriod);
        dTotal += dPeriod;
    }
    g_dPeriod = dTotal / static_cast<double>(state.iterations());
    while (waveOutClose(hwo) == WAVERR_STILLPLAYING)
        std::this_thread::yield();
}
BENCHMARK(BM_DeviceBufferBaseline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PlayKeyToFirstCallback(benchmark::State& state) {
    CDtmfPlayer player;
    player.Initialize();
    g_pWatchedData.store(reinterpret_cast<const char*>(player.GetKeyWave(5)));
    // Let the new stream settle, as the keypad's does before its first replay.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double dTotal = 0.0;
    for (auto _ : state) {
        g_nWatchedStart.store(0);
        const CSteady::rep nBefore = CSteady::now().time_since_epoch().count();
        player.PlayKey('5');
        while (g_nWatchedStart.load(std::memory_order_acquire) == 0)
            std::this_thread::yield();
        const double dLatency = Seconds(g_nWatchedStart.load() - nBefore);
        state.SetIterationTime(dLatency);
        dTotal += dLatency;
        player.StopTone();
        // A replay's gap, so that each start meets the device at another point of its cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    g_dLatency = dTotal / static_cast<double>(state.iterations());
    g_pWatchedData.store(nullptr);
}
BENCHMARK(BM_PlayKeyToFirstCallback)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    CSteadyClock clock;
    CScopedClock clockScope(clock);
    CScopedWaveOutDriver audioScope(g_driver);
    if (waveOutGetNumDevs() == 0) {
        std::puts("tone_start_latency: no sound output device; run it under scripts/with-sound-server");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_dPeriod <= 0.0 || g_dLatency <= 0.0) return 0;
    const double dRatio = g_dLatency / g_dPeriod;
    std::printf("PlayKey to first callback with its samples: %.2f ms mean, one device buffer: %.2f ms, "
                "ratio %.2f (goal <= %.0f): %s\n",
                g_dLatency * 1e3, g_dPeriod * 1e3, dRatio, GOAL_RATIO,
                dRatio <= GOAL_RATIO ? "met" : "NOT MET");
    return 0;
}
