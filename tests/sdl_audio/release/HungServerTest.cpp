// The SDL driver over a sound server that hangs (stopped with SIGSTOP by its PID) in
// the middle of a replay: no call waits on it longer than the driver's bound, every
// buffer written is still reported done, the driver goes away in time, and once the
// server goes on again the next write sounds, as the sink's monitor records it.
#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "tests/sdl_audio/release/RealServer.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
using namespace real_server;
using CMs = std::chrono::duration<double, std::milli>;

constexpr int TONE_SAMPLES = static_cast<int>(RATE); // a key's one second
constexpr int PATTERN_SAMPLES = RATE / 5;
constexpr auto TONE = std::chrono::milliseconds(160); // the fast replay
constexpr auto GAP = std::chrono::milliseconds(25);
// The driver's bound is 250 ms; what a call may take beyond it on a busy machine.
constexpr CMs CALL_LIMIT{400};
constexpr auto DONE_DEADLINE = std::chrono::seconds(5);
constexpr auto PLAY_DEADLINE = std::chrono::seconds(5);

// Runs a call and keeps the longest time any call took.
class CCallTimer {
public:
    template <typename CALL> auto operator()(CALL call) {
        const CSteady::time_point start = CSteady::now();
        auto result = call();
        m_longest = std::max(m_longest, CMs(CSteady::now() - start));
        return result;
    }
    CMs Longest() const { return m_longest; }

private:
    CMs m_longest{0};
};

class HungServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("TONQUIL_SINK_MONITOR"), nullptr) << "run me under scripts/with-sound-server";
        ASSERT_GT(ServerPid(), 0) << "run me under scripts/with-sound-server";
        for (int i = 0; i < 2; ++i) {
            m_tones[i] = Pattern(TONE_SAMPLES, 1000 * i);
            m_hdrs[i] = Header(m_tones[i]);
        }
    }

    MMRESULT Open(CSdlWaveOut& driver) {
        return driver.Open(&m_hwo, 0, &FORMAT, reinterpret_cast<DWORD_PTR>(&CountDone),
                           reinterpret_cast<DWORD_PTR>(&m_nDone), CALLBACK_FUNCTION);
    }
    // One key of a fast replay: write, let it sound, cut it.
    void PlayKey(CSdlWaveOut& driver, WAVEHDR& hdr) {
        EXPECT_EQ(m_timer([&] { return driver.Write(m_hwo, &hdr, sizeof hdr); }), MMSYSERR_NOERROR);
        ++m_nWritten;
        std::this_thread::sleep_for(TONE);
        EXPECT_EQ(m_timer([&] { return driver.Reset(m_hwo); }), MMSYSERR_NOERROR);
        std::this_thread::sleep_for(GAP);
    }
    void Finish(CSdlWaveOut& driver) {
        for (WAVEHDR& hdr : m_hdrs)
            EXPECT_EQ(m_timer([&] { return driver.UnprepareHeader(m_hwo, &hdr, sizeof hdr); }),
                      MMSYSERR_NOERROR);
        EXPECT_EQ(m_timer([&] { return driver.Close(m_hwo); }), MMSYSERR_NOERROR);
    }

    std::vector<short> m_tones[2];
    WAVEHDR m_hdrs[2]{};
    HWAVEOUT m_hwo{nullptr};
    std::atomic<int> m_nDone{0};
    int m_nWritten{0};
    CCallTimer m_timer;
    CTempFolder m_temp;
};
} // namespace

TEST_F(HungServerTest, NoCallWaitsPastTheBoundAndEveryBufferIsDone) {
    auto pDriver = std::make_unique<CSdlWaveOut>();
    CSdlWaveOut& driver = *pDriver;
    ASSERT_GE(driver.GetNumDevs(), 1u);
    ASSERT_EQ(Open(driver), MMSYSERR_NOERROR);
    for (WAVEHDR& hdr : m_hdrs)
        ASSERT_EQ(driver.PrepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    PlayKey(driver, m_hdrs[0]);

    // The server hangs while a tone sounds; the replay goes on, as does the next one.
    ASSERT_EQ(driver.Write(m_hwo, &m_hdrs[1], sizeof m_hdrs[1]), MMSYSERR_NOERROR);
    ++m_nWritten;
    CStoppedServer stopped(ServerPid());
    ASSERT_TRUE(stopped.IsStopped());
    std::this_thread::sleep_for(TONE);
    EXPECT_EQ(m_timer([&] { return driver.Reset(m_hwo); }), MMSYSERR_NOERROR);
    for (int nKey = 0; nKey < 8; ++nKey)
        PlayKey(driver, m_hdrs[nKey % 2]);
    EXPECT_TRUE(WaitFor([&] { return m_nDone.load() == m_nWritten; }, DONE_DEADLINE))
        << m_nDone.load() << " of " << m_nWritten << " buffers reported done";
    Finish(driver);
    EXPECT_EQ(m_nDone.load(), m_nWritten);

    // A handle opened while the server hangs: it opens, and its writes are done.
    m_nDone = 0;
    m_nWritten = 0;
    EXPECT_EQ(m_timer([&] { return Open(driver); }), MMSYSERR_NOERROR);
    for (WAVEHDR& hdr : m_hdrs)
        EXPECT_EQ(driver.PrepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    PlayKey(driver, m_hdrs[0]);
    EXPECT_TRUE(WaitFor([&] { return m_nDone.load() == m_nWritten; }, DONE_DEADLINE));
    Finish(driver);

    const CSteady::time_point start = CSteady::now();
    pDriver.reset();
    const CMs end(CSteady::now() - start);
    std::printf("with the server stopped: longest call %.1f ms, driver gone in %.1f ms\n",
                m_timer.Longest().count(), end.count());
    EXPECT_LT(m_timer.Longest(), CALL_LIMIT);
    EXPECT_LT(end, CALL_LIMIT);
}

TEST_F(HungServerTest, OnceTheServerGoesOnTheNextWriteSounds) {
    CSdlWaveOut driver;
    ASSERT_GE(driver.GetNumDevs(), 1u);
    ASSERT_EQ(Open(driver), MMSYSERR_NOERROR);
    for (WAVEHDR& hdr : m_hdrs)
        ASSERT_EQ(driver.PrepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    {
        CStoppedServer stopped(ServerPid());
        ASSERT_TRUE(stopped.IsStopped());
        for (int nKey = 0; nKey < 4; ++nKey)
            PlayKey(driver, m_hdrs[nKey % 2]);
    }

    CCapture capture;
    const std::string strRaw = (m_temp.Path() / "capture.raw").string();
    ASSERT_TRUE(capture.Start(strRaw));
    std::vector<short> pattern = Pattern(PATTERN_SAMPLES, 7);
    WAVEHDR hdr = Header(pattern);
    ASSERT_EQ(driver.PrepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    const int nDoneBefore = m_nDone.load();
    ASSERT_EQ(driver.Write(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    ASSERT_TRUE(WaitFor([&] { return m_nDone.load() > nDoneBefore; }, PLAY_DEADLINE));
    // The server's own buffer, then the monitor's, before the last samples are recorded.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    capture.Stop();
    const std::vector<short> captured = ReadSamples(strRaw);
    EXPECT_NE(std::search(captured.begin(), captured.end(), pattern.begin(), pattern.end()), captured.end())
        << "the first write after the server went on did not sound whole";
    EXPECT_EQ(driver.UnprepareHeader(m_hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    Finish(driver);
}
