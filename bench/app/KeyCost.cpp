// What one more key costs the keypad, tap to painted display, when the sequence already
// holds 10, 1,000 or 10,000 keys, on the real steady clock. The display shows only the
// sequence's beginning, so a key should cost the same however long the sequence is:
// each figure is printed as a ratio against the 10-key one from the same run.
//
// The keypad runs headless (the same painting as on screen, into memory) with the
// recording audio fake. The sequence is typed as one text, so it is in place after one
// paint; then each measured key is a click followed by the paint it causes.
#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "res/Resource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int MEASURED_KEYS = 50;
constexpr int LENGTHS[] = {10, 1000, 10000};
constexpr double GOAL_RATIO = 1.5; // at most this much dearer than at 10 keys

using Clock = std::chrono::steady_clock;

std::map<int, double> g_msPerKey; // by sequence length, the mean over iterations

void BM_KeyAtLength(benchmark::State& state) {
    const int nLength = int(state.range(0));
    CHeadlessDisplay display;
    CScopedDisplayDriver displayScope(display.Driver());
    CFakeWaveOut audio;
    CScopedWaveOutDriver audioScope(audio);
    double dTotalMs = 0;
    for (auto _ : state) {
        Clock::time_point start, end;
        std::u16string keys;
        for (int i = 0; i < nLength; ++i)
            keys.push_back(u"159D*0#A"[i % 8]);
        display.Type(keys);
        display.Call([&] {
            display.ClearPaints();
            start = Clock::now();
        });
        for (int i = 0; i < MEASURED_KEYS; ++i)
            display.Click(IDC_KEY_5);
        display.Call([&] { end = Clock::now(); });
        display.Close();
        CTonquilDialog dlg;
        dlg.DoModal();

        const double dMs = std::chrono::duration<double, std::milli>(end - start).count();
        state.SetIterationTime(dMs / 1000);
        dTotalMs += dMs / MEASURED_KEYS;
    }
    g_msPerKey[nLength] = dTotalMs / double(state.iterations());
}
BENCHMARK(BM_KeyAtLength)
    ->Arg(LENGTHS[0])
    ->Arg(LENGTHS[1])
    ->Arg(LENGTHS[2])
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    CSteadyClock clock;
    CScopedClock clockScope(clock);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double dBaseline = g_msPerKey[LENGTHS[0]];
    for (const int nLength : LENGTHS) {
        const double dRatio = dBaseline > 0 ? g_msPerKey[nLength] / dBaseline : 0.0;
        std::printf("one more key at %5d keys: %.3f ms (ratio %.2f to 10 keys; goal at most %.1f: %s)\n",
                    nLength, g_msPerKey[nLength], dRatio, GOAL_RATIO,
                    dRatio <= GOAL_RATIO ? "met" : "NOT met");
    }
    return 0;
}
