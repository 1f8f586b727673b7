// The SDL audio driver with no sound server reachable, as on a desktop whose server is not
// up yet: it keeps the waveform-audio rules the fake keeps (tests/audio), counts the
// server's default output as a device, plays nothing and reports every buffer done, says
// so in one line, and leaves no audio subsystem running where there is no device at all.
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "tests/support/WaveOutContract.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// WOM_DONE as a real service delivers it, from a thread of its own: which buffers, and
// whether any came on the thread that made the calls.
class CDoneLog {
public:
    static void OnDone(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR) {
        if (uMsg != WOM_DONE) return;
        auto* pLog = reinterpret_cast<CDoneLog*>(dwInstance);
        std::lock_guard lock(pLog->m_mutex);
        pLog->m_buffers.push_back(reinterpret_cast<WAVEHDR*>(dwParam1));
        pLog->m_bOnCaller = pLog->m_bOnCaller || std::this_thread::get_id() == pLog->m_caller;
        pLog->m_cv.notify_all();
    }
    // True once nBuffers have been reported; the service reports them at once.
    bool WaitFor(std::size_t nBuffers) {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [&] { return m_buffers.size() >= nBuffers; });
    }
    std::vector<WAVEHDR*> Buffers() {
        std::lock_guard lock(m_mutex);
        return m_buffers;
    }
    bool OnCallerThread() {
        std::lock_guard lock(m_mutex);
        return m_bOnCaller;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<WAVEHDR*> m_buffers;
    const std::thread::id m_caller{std::this_thread::get_id()};
    bool m_bOnCaller{false};
};

} // namespace

TEST(SdlWaveOut, BeforeAServerAnswersTheDefaultOutputIsADeviceAndWritesAreDone) {
    // The sound system's client library is here, but its server is not (yet).
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/tonquil-no-server", 1);
    CSdlWaveOut driver;
    testing::internal::CaptureStderr();
    ExpectDeadHandlesRefused(driver);
    ExpectFormatsRefused(driver);
    EXPECT_EQ(driver.GetNumDevs(), 1u);

    CDoneLog done;
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    ASSERT_EQ(driver.Open(&hwo, 0, &wfx, reinterpret_cast<DWORD_PTR>(&CDoneLog::OnDone),
                          reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    short samples[64] = {};
    WAVEHDR hdr{};
    hdr.lpData = reinterpret_cast<char*>(samples);
    hdr.dwBufferLength = sizeof samples;
    ASSERT_EQ(driver.PrepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    // Each write looks for the server again, plays nothing and is done as usual.
    for (std::size_t nWrites = 1; nWrites <= 2; ++nWrites) {
        EXPECT_EQ(driver.Write(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
        ASSERT_TRUE(done.WaitFor(nWrites));
        EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);
    }
    EXPECT_EQ(done.Buffers(), (std::vector<WAVEHDR*>{&hdr, &hdr}));
    EXPECT_FALSE(done.OnCallerThread());
    EXPECT_EQ(driver.Reset(hwo), MMSYSERR_NOERROR);
    EXPECT_EQ(driver.UnprepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(driver.Close(hwo), MMSYSERR_NOERROR);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
}

TEST(SdlWaveOut, NoDeviceLeavesNoAudioSubsystemRunning) {
    // SDL's ALSA backend starts on a machine without sound cards and then finds no
    // device, but keeps a device watcher that wakes every second while it runs. The
    // driver's own thread stops it again, at once or, on a machine slower than the
    // driver waits for, soon after.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    CSdlWaveOut driver;
    testing::internal::CaptureStderr();
    const UINT nDevs = driver.GetNumDevs();
    testing::internal::GetCapturedStderr();
    if (nDevs != 0) GTEST_SKIP() << "this machine has a sound card";
    const auto AudioStopped = [] {
        for (int nTry = 0; nTry < 1000 && SDL_WasInit(SDL_INIT_AUDIO) != 0; ++nTry)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return SDL_WasInit(SDL_INIT_AUDIO) == 0;
    };
    EXPECT_TRUE(AudioStopped());
    // Each count asks SDL anew and stops it again.
    EXPECT_EQ(driver.GetNumDevs(), 0u);
    EXPECT_TRUE(AudioStopped());
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    EXPECT_EQ(driver.Open(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NODRIVER);
    EXPECT_TRUE(AudioStopped());
}
