// Real playback: the tone player, through the SDL driver, into the null sink of the sound
// server that scripts/with-sound-server started; parec records the sink's monitor.
//
// The sink runs at the player's own 44200 Hz mono, so the recording holds the key
// waveforms bit for bit: each key sounds as the first M samples of its waveform, M about
// one tone interval (the cut lands on a device buffer), then silence until the next key.
// multimon-ng then decodes the recording.
//
// A loaded machine can starve the sound server for a few milliseconds (an underrun: it
// plays silence, then goes on with the same tone where it stopped). When a recording
// shows that, the replay runs once more and the dropout is reported; any other fault
// fails at once.
#include "tone/DtmfPlayer.h"

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/sdl_audio/ServerBuffer.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "tests/support/DtmfDecoders.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
const std::string ALL_KEYS{DTMF_KEYS};
constexpr DWORD TONE_MS = 160; // the fast replay
constexpr DWORD GAP_MS = 25;
constexpr DWORD STREAM_SETTLE_MS = 500;
constexpr int TONE_SAMPLES = 7072;
const int DEVICE_BUFFER = static_cast<int>(DeviceBufferFrames(DTMF_SAMPLE_RATE));
constexpr int ATTEMPTS = 2;
constexpr int RESUMED_SAMPLES = 64; // a tone that goes on after a gap this long was starved

// How one key sounded in a recording, from sample at on.
struct KEY_SOUND {
    std::size_t nStart{0}; // where the key began
    int nSounded{0};       // samples equal to the start of its waveform
    bool bDropout{false};  // silence, then the same tone went on
};

KEY_SOUND FindKey(const std::vector<short>& samples, std::size_t at, const short* pWave) {
    KEY_SOUND key;
    while (at < samples.size() && samples[at] == 0)
        ++at;
    key.nStart = at;
    while (at + key.nSounded < samples.size() && key.nSounded < DTMF_KEY_SAMPLES &&
           samples[at + key.nSounded] == pWave[key.nSounded])
        ++key.nSounded;
    std::size_t after = at + key.nSounded;
    while (after < samples.size() && samples[after] == 0)
        ++after;
    if (after == at + key.nSounded || after + RESUMED_SAMPLES > samples.size()) return key;
    if (key.nSounded + RESUMED_SAMPLES > DTMF_KEY_SAMPLES) return key;
    key.bDropout = std::equal(pWave + key.nSounded, pWave + key.nSounded + RESUMED_SAMPLES,
                              samples.begin() + static_cast<std::ptrdiff_t>(after));
    return key;
}

void WriteWav(const std::string& strPath, const std::vector<short>& samples) {
    std::ofstream out(strPath, std::ios::binary);
    auto put = [&out](std::uint32_t n, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            out.put(static_cast<char>(n >> (8 * i)));
    };
    const std::uint32_t nData = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4), put(36 + nData, 4), out.write("WAVEfmt ", 8), put(16, 4), put(1, 2), put(1, 2);
    put(44200, 4), put(88400, 4), put(2, 2), put(16, 2), out.write("data", 4), put(nData, 4);
    for (short s : samples)
        put(static_cast<std::uint16_t>(s), 2);
}

class PlaybackTest : public ::testing::Test {
protected:
    CTempFolder m_temp;
    // The real service, on the machine's clock.
    CSteadyClock m_clock;
    CSdlWaveOut m_audio;
    CScopedClock m_clockScope{m_clock};
    CScopedWaveOutDriver m_audioScope{m_audio};
};
} // namespace

TEST_F(PlaybackTest, CapturedSamplesAreTheKeyWaveformsAndDecode) {
    ASSERT_NE(std::getenv("TONQUIL_SINK_MONITOR"), nullptr) << "run me under scripts/with-sound-server";
    ASSERT_GE(waveOutGetNumDevs(), 1u);

    std::unique_ptr<CDtmfPlayer> pPlayer;
    std::vector<short> samples;
    for (int nAttempt = 1;; ++nAttempt) {
        CCapture capture;
        const std::string strRaw = (m_temp.Path() / "capture.raw").string();
        ASSERT_TRUE(capture.Start(strRaw));
        pPlayer.reset(); // a replay once more begins as the first did, on a fresh device
        pPlayer = std::make_unique<CDtmfPlayer>();
        CDtmfPlayer& player = *pPlayer;
        player.Initialize();
        // The keypad opens its device well before the first replay; a stream that has
        // just started may still lose its first milliseconds to the server catching up.
        Sleep(STREAM_SETTLE_MS);
        // A fast replay, timed by the real clock.
        for (const char* p = ALL_KEYS.c_str(); *p; ++p) {
            player.PlayKey(*p);
            Sleep(TONE_MS);
            player.StopTone();
            Sleep(GAP_MS);
        }
        player.StopTone();
        Sleep(200); // the server's own latency before the last samples reach the monitor
        capture.Stop();
        samples = ReadSamples(strRaw);
        std::size_t at = 0;
        std::string strDropouts;
        for (const char* p = ALL_KEYS.c_str(); *p; ++p) {
            const KEY_SOUND key = FindKey(samples, at, player.GetKeyWave(CDtmfPlayer::KeyIndex(*p)));
            if (key.bDropout) strDropouts += std::string(" key ") + *p;
            at = key.nStart + static_cast<std::size_t>(key.nSounded);
        }
        if (strDropouts.empty() || nAttempt == ATTEMPTS) break;
        std::printf("the sound server was starved (dropouts in%s); once more\n", strDropouts.c_str());
    }

    // Each key: a stretch equal to the start of its waveform, then silence.
    const CDtmfPlayer& player = *pPlayer;
    std::size_t at = 0;
    for (const char* p = ALL_KEYS.c_str(); *p; ++p) {
        SCOPED_TRACE(std::string("key ") + *p);
        const KEY_SOUND key = FindKey(samples, at, player.GetKeyWave(CDtmfPlayer::KeyIndex(*p)));
        ASSERT_LT(key.nStart, samples.size()) << "the key never sounded";
        EXPECT_FALSE(key.bDropout) << "silence inside the tone";
        // A cut lands on a device buffer: a buffer early, or one or two late.
        EXPECT_GE(key.nSounded, TONE_SAMPLES - DEVICE_BUFFER);
        EXPECT_LE(key.nSounded, TONE_SAMPLES + 2 * DEVICE_BUFFER);
        at = key.nStart + static_cast<std::size_t>(key.nSounded);
        // What follows the cut is silence, not stray samples.
        if (at < samples.size()) {
            EXPECT_EQ(samples[at], 0) << "at sample " << at;
        }
    }
    while (at < samples.size() && samples[at] == 0)
        ++at;
    EXPECT_EQ(at, samples.size()) << "samples after the last key";

    const std::string strWav = (m_temp.Path() / "capture.wav").string();
    WriteWav(strWav, samples);
    EXPECT_EQ(MultimonWavKeys(strWav), ALL_KEYS);
}
