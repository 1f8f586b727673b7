// Real playback: the tone player, through the SDL driver, into the null sink of the sound
// server that scripts/with-sound-server started; parec records the sink's monitor.
//
// The sink runs at the player's own 44200 Hz mono, so the recording holds the key
// waveforms bit for bit: each key sounds as the first M samples of its waveform, M about
// one tone interval (the cut lands on a device buffer), then silence until the next key.
// multimon-ng then decodes the recording.
#include "tone/DtmfPlayer.h"

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
const std::string ALL_KEYS{DTMF_KEYS};
constexpr DWORD TONE_MS = 160; // the fast replay
constexpr DWORD GAP_MS = 25;
constexpr DWORD STREAM_SETTLE_MS = 500;
constexpr int TONE_SAMPLES = 7072;
constexpr int DEVICE_BUFFER = 256;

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

    CCapture capture;
    const std::string strRaw = (m_temp.Path() / "capture.raw").string();
    ASSERT_TRUE(capture.Start(strRaw));
    {
        CDtmfPlayer player;
        player.Initialize();
        // The keypad opens its device well before the first replay; a stream that has just
        // started may still lose its first milliseconds to the server catching up.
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
        const std::vector<short> samples = ReadSamples(strRaw);

        // Each key: a stretch equal to the start of its waveform, then silence.
        std::size_t at = 0;
        for (const char* p = ALL_KEYS.c_str(); *p; ++p) {
            SCOPED_TRACE(std::string("key ") + *p);
            while (at < samples.size() && samples[at] == 0)
                ++at;
            ASSERT_LT(at, samples.size()) << "the key never sounded";
            const short* pWave = player.GetKeyWave(CDtmfPlayer::KeyIndex(*p));
            int nSounded = 0;
            while (at + nSounded < samples.size() && nSounded < DTMF_KEY_SAMPLES &&
                   samples[at + nSounded] == pWave[nSounded])
                ++nSounded;
            // A cut lands on a device buffer; allow a few either way for the server's timing.
            EXPECT_GT(nSounded, TONE_SAMPLES - 4 * DEVICE_BUFFER);
            EXPECT_LT(nSounded, TONE_SAMPLES + 8 * DEVICE_BUFFER);
            at += nSounded;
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
        std::string strDecoded;
        const std::string strOut =
            CommandOutput("multimon-ng -q -c -a DTMF -t wav " + strWav + " 2>/dev/null");
        for (std::size_t i = strOut.find("DTMF: "); i != std::string::npos; i = strOut.find("DTMF: ", i + 1))
            strDecoded += strOut[i + 6];
        EXPECT_EQ(strDecoded, ALL_KEYS);
    }
}
