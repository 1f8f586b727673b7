// The SDL driver against a real sound server (scripts/with-sound-server): an open
// handle left idle releases its SDL device, so no audio thread stays behind, and the
// next write opens it again and plays its buffer whole, sample for sample, as the
// server's null sink monitor records it.
#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "tests/sdl_audio/release/RealServer.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace real_server;

constexpr int PATTERN_SAMPLES = RATE / 5;                  // 200 ms
constexpr auto RELEASE_DEADLINE = std::chrono::seconds(5); // the release comes after about 1 s
constexpr auto PLAY_DEADLINE = std::chrono::seconds(5);

class IdleReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("TONQUIL_SINK_MONITOR"), nullptr) << "run me under scripts/with-sound-server";
        m_samples = Pattern(PATTERN_SAMPLES);
        m_hdr = Header(m_samples);
    }

    MMRESULT Open() {
        return m_driver.Open(&m_hwo, 0, &FORMAT, reinterpret_cast<DWORD_PTR>(&CountDone),
                             reinterpret_cast<DWORD_PTR>(&m_nDone), CALLBACK_FUNCTION);
    }
    bool Released() {
        return WaitFor([] { return CountAudioThreads() == 0; }, RELEASE_DEADLINE);
    }

    CSdlWaveOut m_driver;
    HWAVEOUT m_hwo{nullptr};
    std::atomic<int> m_nDone{0};
    std::vector<short> m_samples;
    WAVEHDR m_hdr{};
    CTempFolder m_temp;
};
} // namespace

TEST_F(IdleReleaseTest, IdleHandleReleasesItsDeviceAndTheNextWritePlaysWhole) {
    ASSERT_GE(m_driver.GetNumDevs(), 1u);
    CCapture capture;
    const std::string strRaw = (m_temp.Path() / "capture.raw").string();
    ASSERT_TRUE(capture.Start(strRaw));

    ASSERT_EQ(Open(), MMSYSERR_NOERROR);
    // SDL's audio thread names itself once it runs.
    EXPECT_TRUE(WaitFor([] { return CountAudioThreads() == 1; }, PLAY_DEADLINE));
    // Opened and never written: released all the same, and the handle stays usable.
    ASSERT_TRUE(Released());
    EXPECT_EQ(m_driver.PrepareHeader(m_hwo, &m_hdr, sizeof m_hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(m_driver.Reset(m_hwo), MMSYSERR_NOERROR);

    // The write opens the device before it returns, and the buffer plays out.
    ASSERT_EQ(m_driver.Write(m_hwo, &m_hdr, sizeof m_hdr), MMSYSERR_NOERROR);
    EXPECT_TRUE(WaitFor([] { return CountAudioThreads() == 1; }, PLAY_DEADLINE));
    ASSERT_TRUE(WaitFor([&] { return m_nDone.load() == 1; }, PLAY_DEADLINE));
    EXPECT_EQ(m_hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);

    // Idle again: released, then unprepared and closed without a device.
    ASSERT_TRUE(Released());
    EXPECT_EQ(m_driver.UnprepareHeader(m_hwo, &m_hdr, sizeof m_hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(m_driver.Close(m_hwo), MMSYSERR_NOERROR);
    EXPECT_EQ(m_driver.Reset(m_hwo), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(m_nDone.load(), 1);

    capture.Stop();
    const std::vector<short> captured = ReadSamples(strRaw);
    auto it = std::search(captured.begin(), captured.end(), m_samples.begin(), m_samples.end());
    EXPECT_NE(it, captured.end()) << "the buffer written after the release did not play whole";
}

TEST_F(IdleReleaseTest, ABufferLongerThanTheIdleTimeIsNotCut) {
    ASSERT_GE(m_driver.GetNumDevs(), 1u);
    ASSERT_EQ(Open(), MMSYSERR_NOERROR);
    // 1.6 s in one buffer: the device must stay open until it has played out.
    std::vector<short> longTone(RATE * 8 / 5, 1000);
    WAVEHDR hdr{};
    hdr.lpData = reinterpret_cast<char*>(longTone.data());
    hdr.dwBufferLength = static_cast<DWORD>(longTone.size() * sizeof(short));
    ASSERT_EQ(m_driver.PrepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    ASSERT_EQ(m_driver.Write(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    ASSERT_TRUE(WaitFor([&] { return m_nDone.load() == 1; }, PLAY_DEADLINE));
    EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);
    ASSERT_TRUE(Released());
    EXPECT_EQ(m_driver.Close(m_hwo), MMSYSERR_NOERROR);
}
