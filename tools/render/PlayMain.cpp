// tonquil-play: tonquil-render's helper for --play. It plays signed 16-bit little-endian
// mono samples, read from standard input until it ends, on the desktop's default sound
// output, through the waveform-audio calls and the SDL audio driver, so that
// tonquil-render itself links no sound library.
//
//     tonquil-play RATE
//
// It first asks whether a sound output answers at all (SoundOutputProbe.h), giving it
// PROBE_DEADLINE: a server that is absent says so at once, one that hangs is waited for
// no longer. It then keeps BUFFER_COUNT buffers of BUFFER_MS queued, refilling each as the
// device reports it done, and after the last sample a little silence, so the server has
// played the end of the last tone before the device is closed. It ends once every
// buffer is done. A buffer the driver could not play (its server never served the
// stream within the driver's few seconds, or stopped answering while it played) ends it
// at once: what it has not played is not played.
//
// It prints nothing, and lets nothing it runs print: the exit status tells
// tonquil-render which message to give.
//     0 played   1 the device failed   2 bad arguments   3 no sound output answers
//     4 the sound server stopped answering while it played
#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SoundOutputProbe.h"
#include "platform/entry/DriverTables.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string_view>
#include <thread>
#include <vector>

namespace {
constexpr int EXIT_PLAYED = 0;
constexpr int EXIT_DEVICE_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_OUTPUT = 3;
constexpr int EXIT_STOPPED = 4;
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 192000;
constexpr int BUFFER_COUNT = 8;
constexpr int BUFFER_MS = 50;
// The sound server holds a few tens of milliseconds of ours when the last buffer is done;
// closing the device at once would cut them off.
constexpr int TAIL_MS = 100;
constexpr auto PROBE_DEADLINE = std::chrono::seconds(2);
constexpr DWORD CLOSE_RETRY_MS = 10;

// Buffers the device has reported done, and whether it played one and dropped one;
// written on the device's thread.
std::atomic<unsigned> g_nDone{0};
std::atomic<bool> g_bAnyPlayed{false};
std::atomic<bool> g_bAnyDropped{false};

void OnWaveOut(HWAVEOUT, UINT uMsg, DWORD_PTR, DWORD_PTR, DWORD_PTR dwParam2) {
    if (uMsg != WOM_DONE) return;
    if (dwParam2 == WOM_DONE_DROPPED)
        g_bAnyDropped.store(true, std::memory_order_relaxed);
    else
        g_bAnyPlayed.store(true, std::memory_order_relaxed);
    g_nDone.fetch_add(1, std::memory_order_release);
    g_nDone.notify_one();
}

void WaitDone(unsigned nAtLeast) {
    for (unsigned n = g_nDone.load(std::memory_order_acquire); n < nAtLeast;
         n = g_nDone.load(std::memory_order_acquire))
        g_nDone.wait(n);
}

int ParseRate(int argc, char** argv) {
    if (argc != 2) return 0;
    int nRate = 0;
    for (char ch : std::string_view(argv[1])) {
        if (ch < '0' || ch > '9' || nRate > MAX_RATE) return 0;
        nRate = nRate * 10 + (ch - '0');
    }
    return nRate >= MIN_RATE && nRate <= MAX_RATE ? nRate : 0;
}

// Asks on a thread of its own, so that a hung server costs PROBE_DEADLINE and no more.
bool OutputAnswersInTime() {
    std::packaged_task<bool()> probe(SoundOutputAnswers);
    std::future<bool> answer = probe.get_future();
    std::thread(std::move(probe)).detach();
    return answer.wait_for(PROBE_DEADLINE) == std::future_status::ready && answer.get();
}

HWAVEOUT OpenDefaultOutput(int nRate) {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = 1;
    wfx.nSamplesPerSec = static_cast<DWORD>(nRate);
    wfx.nAvgBytesPerSec = static_cast<DWORD>(nRate) * 2;
    wfx.nBlockAlign = 2;
    wfx.wBitsPerSample = 16;
    HWAVEOUT hwo = nullptr;
    if (waveOutGetNumDevs() == 0) return nullptr;
    if (waveOutOpen(&hwo, 0, &wfx, reinterpret_cast<DWORD_PTR>(&OnWaveOut), 0, CALLBACK_FUNCTION) !=
        MMSYSERR_NOERROR)
        return nullptr;
    return hwo;
}

void FromLittleEndian(short* pSamples, std::size_t nSamples) {
    if constexpr (std::endian::native == std::endian::little) return;
    for (std::size_t i = 0; i < nSamples; ++i) {
        const auto n = static_cast<unsigned short>(pSamples[i]);
        pSamples[i] = static_cast<short>(static_cast<unsigned short>((n >> 8) | (n << 8)));
    }
}

// Plays standard input, then the tail of silence, until a buffer is dropped; false if
// the device refused a buffer.
bool PlayInput(HWAVEOUT hwo, int nRate) {
    const std::size_t nBufferSamples = static_cast<std::size_t>(nRate) * BUFFER_MS / 1000;
    std::vector<short> samples(nBufferSamples * BUFFER_COUNT);
    WAVEHDR headers[BUFFER_COUNT]{};
    for (int i = 0; i < BUFFER_COUNT; ++i) {
        headers[i].lpData = reinterpret_cast<char*>(samples.data() + i * nBufferSamples);
        headers[i].dwBufferLength = static_cast<DWORD>(nBufferSamples * sizeof(short));
        waveOutPrepareHeader(hwo, &headers[i], sizeof(WAVEHDR));
    }
    std::size_t nTailLeft = static_cast<std::size_t>(nRate) * TAIL_MS / 1000;
    bool bInput = true;
    bool bPlayed = true;
    unsigned nWritten = 0;
    while (bPlayed && (bInput || nTailLeft > 0) && !g_bAnyDropped.load(std::memory_order_relaxed)) {
        if (nWritten >= BUFFER_COUNT) WaitDone(nWritten - BUFFER_COUNT + 1);
        if (g_bAnyDropped.load(std::memory_order_relaxed)) break;
        WAVEHDR& hdr = headers[nWritten % BUFFER_COUNT];
        short* pSamples = reinterpret_cast<short*>(hdr.lpData);
        std::size_t nSamples = 0;
        if (bInput) {
            nSamples = std::fread(pSamples, sizeof(short), nBufferSamples, stdin);
            bInput = nSamples == nBufferSamples;
            FromLittleEndian(pSamples, nSamples);
        }
        for (; nSamples < nBufferSamples && !bInput && nTailLeft > 0; --nTailLeft)
            pSamples[nSamples++] = 0;
        if (nSamples == 0) continue;
        hdr.dwBufferLength = static_cast<DWORD>(nSamples * sizeof(short));
        bPlayed = waveOutWrite(hwo, &hdr, sizeof(WAVEHDR)) == MMSYSERR_NOERROR;
        nWritten += bPlayed ? 1 : 0;
    }
    WaitDone(nWritten);
    for (WAVEHDR& hdr : headers)
        waveOutUnprepareHeader(hwo, &hdr, sizeof(WAVEHDR));
    return bPlayed;
}
} // namespace

int main(int argc, char** argv) {
    const int nRate = ParseRate(argc, argv);
    if (nRate == 0) return EXIT_USAGE;
    // What the audio driver or SDL would say goes unsaid: tonquil-render says it, in one
    // line of its own, from the exit status.
    if (!std::freopen("/dev/null", "w", stderr)) return EXIT_DEVICE_FAILED;
    if (!OutputAnswersInTime()) std::_Exit(EXIT_NO_OUTPUT); // a probe may still hang in the server
    InstallDriver(AudioDrivers());
    const HWAVEOUT hwo = OpenDefaultOutput(nRate);
    if (!hwo) return EXIT_DEVICE_FAILED;
    const bool bPlayed = PlayInput(hwo, nRate);
    waveOutReset(hwo);
    while (waveOutClose(hwo) == WAVERR_STILLPLAYING)
        std::this_thread::sleep_for(std::chrono::milliseconds(CLOSE_RETRY_MS));
    if (!bPlayed) return EXIT_DEVICE_FAILED;
    if (g_bAnyDropped.load(std::memory_order_relaxed))
        return g_bAnyPlayed.load(std::memory_order_relaxed) ? EXIT_STOPPED : EXIT_NO_OUTPUT;
    return EXIT_PLAYED;
}
