// How much time a replay spends beyond the sum of its tone intervals and gaps, per key:
// marking the display, painting it and starting the tone, on the real steady clock.
//
// The keypad runs headless (the same painting as on screen, into memory) with the
// recording audio fake. The baseline, in the same run, is the sleeps alone: the same
// Sleep(tone) + Sleep(gap) pairs with nothing around them, so what the system's sleep
// itself overshoots is shown apart from what the replay adds.
#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "res/Resource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int KEY_IDS[] = {IDC_KEY_1,    IDC_KEY_5, IDC_KEY_9,     IDC_KEY_D,
                           IDC_KEY_STAR, IDC_KEY_0, IDC_KEY_POUND, IDC_KEY_A};
constexpr int KEY_COUNT = static_cast<int>(std::size(KEY_IDS));
constexpr DWORD FAST_TONE_MS = 160;
constexpr DWORD GAP_MS = 25;
constexpr double SLEEPS_MS = KEY_COUNT * double(FAST_TONE_MS + GAP_MS);
constexpr double GOAL_MS_PER_KEY = 1.0;

using Clock = std::chrono::steady_clock;

double ElapsedMs(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Beyond-the-sleeps time per key, averaged over every iteration of each benchmark.
struct OVERSHOOT {
    double dTotalMs{0};
    int nReplays{0};
    double PerKey() const { return nReplays ? dTotalMs / nReplays / KEY_COUNT : 0; }
};
OVERSHOOT g_replay, g_sleepsAlone;

void BM_FastReplay(benchmark::State& state) {
    CHeadlessDisplay display;
    CScopedDisplayDriver displayScope(display.Driver());
    CFakeWaveOut audio;
    CScopedWaveOutDriver audioScope(audio);
    for (auto _ : state) {
        Clock::time_point start, end;
        for (int nID : KEY_IDS)
            display.Click(nID);
        display.Wait(200); // the tone engine starts
        display.Call([&] { start = Clock::now(); });
        display.ClickCommandBar(ID_FAST_REPLAY);
        display.Call([&] { end = Clock::now(); });
        display.Close();
        CTonquilDialog dlg;
        dlg.DoModal();

        const double dMs = ElapsedMs(start, end);
        state.SetIterationTime(dMs / 1000);
        g_replay.dTotalMs += dMs - SLEEPS_MS;
        ++g_replay.nReplays;
    }
}
BENCHMARK(BM_FastReplay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SleepsAlone(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < KEY_COUNT; ++i) {
            Sleep(FAST_TONE_MS);
            Sleep(GAP_MS);
        }
        const double dMs = ElapsedMs(start, Clock::now());
        state.SetIterationTime(dMs / 1000);
        g_sleepsAlone.dTotalMs += dMs - SLEEPS_MS;
        ++g_sleepsAlone.nReplays;
    }
}
BENCHMARK(BM_SleepsAlone)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Real time: the figure is what the sleeps cost on the machine's clock.
    CSteadyClock clock;
    CScopedClock clockScope(clock);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double dReplay = g_replay.PerKey(), dBaseline = g_sleepsAlone.PerKey();
    std::printf("replay beyond its tones and gaps: %.3f ms per key; the sleeps alone: %.3f ms per key "
                "(ratio %.2f); the replay's own work: %.3f ms per key (goal under %.1f ms: %s)\n",
                dReplay, dBaseline, dBaseline > 0 ? dReplay / dBaseline : 0.0, dReplay - dBaseline,
                GOAL_MS_PER_KEY, dReplay < GOAL_MS_PER_KEY ? "met" : "NOT met");
    return 0;
}
