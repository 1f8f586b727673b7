// The SDL audio driver with no sound server reachable, as on a machine without sound:
// it keeps the waveform-audio rules the fake keeps (tests/audio), reports no device in
// one line, and leaves no audio subsystem running.
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "tests/support/WaveOutContract.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

TEST(SdlWaveOut, WithoutASoundServerThereIsNoDeviceAndOneLine) {
    // Point the driver at a server that cannot exist.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/tonquil-no-server", 1);
    CSdlWaveOut driver;
    ExpectNullHandleRefused(driver);
    ExpectFormatsRefused(driver);

    testing::internal::CaptureStderr();
    EXPECT_EQ(driver.GetNumDevs(), 0u);
    EXPECT_EQ(driver.GetNumDevs(), 0u);
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    EXPECT_NE(driver.Open(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    EXPECT_EQ(hwo, nullptr);
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(strErr.begin(), strErr.end(), '\n'), 1) << strErr;
}

TEST(SdlWaveOut, NoDeviceLeavesNoAudioSubsystemRunning) {
    // SDL's ALSA backend starts on a machine without sound cards and then finds no
    // device, but keeps a device watcher that wakes every second while it runs.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    CSdlWaveOut driver;
    testing::internal::CaptureStderr();
    const UINT nDevs = driver.GetNumDevs();
    testing::internal::GetCapturedStderr();
    if (nDevs != 0) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // Each count asks SDL anew and stops it again.
    EXPECT_EQ(driver.GetNumDevs(), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    EXPECT_EQ(driver.Open(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NODRIVER);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
