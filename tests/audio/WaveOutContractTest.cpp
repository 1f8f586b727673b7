// The waveform-audio calls' rules, kept alike by the recording fake and the SDL driver:
// null handles, refused formats, unprepared or empty buffers, buffers still queued, and
// completions on the service's own thread. The SDL driver is run with no sound server
// reachable, as on a machine without sound.
#include "platform/audio/WaveOut.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
WAVEFORMATEX Pcm(WORD nChannels, WORD nBits, DWORD nRate = 44200) {
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = nChannels;
    wfx.nSamplesPerSec = nRate;
    wfx.wBitsPerSample = nBits;
    wfx.nBlockAlign = static_cast<WORD>(nChannels * nBits / 8);
    wfx.nAvgBytesPerSec = nRate * wfx.nBlockAlign;
    return wfx;
}

struct FORMAT_CASE {
    const char* pszName;
    WAVEFORMATEX wfx;
    MMRESULT result;
};

std::vector<FORMAT_CASE> RefusedFormats() {
    WAVEFORMATEX notPcm = Pcm(1, 16);
    notPcm.wFormatTag = 3; // IEEE float
    return {
        {"not PCM", notPcm, WAVERR_BADFORMAT},        {"24 bits", Pcm(1, 24), WAVERR_BADFORMAT},
        {"12 bits", Pcm(1, 12), WAVERR_BADFORMAT},    {"3 channels", Pcm(3, 16), WAVERR_BADFORMAT},
        {"0 channels", Pcm(0, 16), WAVERR_BADFORMAT}, {"0 Hz", Pcm(1, 16, 0), WAVERR_BADFORMAT},
    };
}

void NoteDone(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR) {
    if (uMsg != WOM_DONE) return;
    auto* pLog = reinterpret_cast<std::vector<std::pair<WAVEHDR*, std::thread::id>>*>(dwInstance);
    pLog->emplace_back(reinterpret_cast<WAVEHDR*>(dwParam1), std::this_thread::get_id());
}

// Every call with a null handle fails without touching the buffer.
void ExpectNullHandleRefused(CWaveOutDriver& driver) {
    short samples[4] = {};
    WAVEHDR hdr{};
    hdr.lpData = reinterpret_cast<char*>(samples);
    hdr.dwBufferLength = sizeof samples;
    EXPECT_EQ(driver.PrepareHeader(nullptr, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(hdr.dwFlags, 0u);
    hdr.dwFlags = WHDR_PREPARED;
    EXPECT_EQ(driver.Write(nullptr, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(driver.UnprepareHeader(nullptr, &hdr, sizeof hdr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED);
    EXPECT_EQ(driver.Reset(nullptr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(driver.Close(nullptr), MMSYSERR_INVALHANDLE);
}

void ExpectFormatsRefused(CWaveOutDriver& driver) {
    for (const FORMAT_CASE& c : RefusedFormats()) {
        SCOPED_TRACE(c.pszName);
        HWAVEOUT hwo = nullptr;
        EXPECT_EQ(driver.Open(&hwo, 0, &c.wfx, 0, 0, CALLBACK_FUNCTION), c.result);
        EXPECT_EQ(hwo, nullptr);
    }
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    EXPECT_EQ(driver.Open(nullptr, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(driver.Open(&hwo, 0, nullptr, 0, 0, CALLBACK_FUNCTION), MMSYSERR_INVALPARAM);
    EXPECT_EQ(driver.Open(&hwo, 0, &wfx, 0, 0, 0x12345), MMSYSERR_INVALFLAG);
    EXPECT_EQ(hwo, nullptr);
}
} // namespace

TEST(FakeWaveOut, NullHandlesAndRefusedFormats) {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CFakeWaveOut fake;
    ExpectNullHandleRefused(fake);
    ExpectFormatsRefused(fake);
    // The playable ones open: 8 and 16 bits, one and two channels.
    for (const WAVEFORMATEX& wfx : {Pcm(1, 8), Pcm(2, 8), Pcm(1, 16), Pcm(2, 16)}) {
        HWAVEOUT hwo = nullptr;
        ASSERT_EQ(fake.Open(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
        EXPECT_EQ(fake.Close(hwo), MMSYSERR_NOERROR);
        // A closed handle is no handle.
        EXPECT_EQ(fake.Reset(hwo), MMSYSERR_INVALHANDLE);
    }
}

TEST(FakeWaveOut, BuffersMustBePreparedHoldDataAndNotBeQueued) {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CFakeWaveOut fake;
    std::vector<std::pair<WAVEHDR*, std::thread::id>> done;
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    ASSERT_EQ(fake.Open(&hwo, 0, &wfx, reinterpret_cast<DWORD_PTR>(&NoteDone),
                        reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    short samples[64] = {};
    WAVEHDR hdr{};
    hdr.dwBufferLength = sizeof samples;
    // Nothing is prepared or played from a null pointer.
    EXPECT_EQ(fake.PrepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_INVALPARAM);
    EXPECT_EQ(fake.Write(hwo, &hdr, sizeof hdr), WAVERR_UNPREPARED);
    hdr.dwFlags = WHDR_PREPARED;
    EXPECT_EQ(fake.Write(hwo, &hdr, sizeof hdr), MMSYSERR_INVALPARAM);
    hdr.dwFlags = 0;
    hdr.lpData = reinterpret_cast<char*>(samples);
    EXPECT_EQ(fake.Write(hwo, &hdr, sizeof hdr), WAVERR_UNPREPARED);
    EXPECT_EQ(fake.PrepareHeader(hwo, &hdr, sizeof hdr - 1), MMSYSERR_INVALPARAM);
    EXPECT_EQ(fake.PrepareHeader(hwo, nullptr, sizeof hdr), MMSYSERR_INVALPARAM);
    ASSERT_EQ(fake.PrepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED);

    ASSERT_EQ(fake.Write(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_INQUEUE);
    // While queued it can be neither written again nor unprepared, and the device not closed.
    EXPECT_EQ(fake.Write(hwo, &hdr, sizeof hdr), WAVERR_STILLPLAYING);
    EXPECT_EQ(fake.UnprepareHeader(hwo, &hdr, sizeof hdr), WAVERR_STILLPLAYING);
    EXPECT_EQ(fake.Close(hwo), WAVERR_STILLPLAYING);

    // Reset returns it as done, reported on the fake's own thread.
    EXPECT_EQ(fake.Reset(hwo), MMSYSERR_NOERROR);
    EXPECT_EQ(hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);
    fake.WaitDelivered();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, &hdr);
    EXPECT_NE(done[0].second, std::this_thread::get_id());

    EXPECT_EQ(fake.UnprepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
    EXPECT_EQ(hdr.dwFlags & WHDR_PREPARED, 0u);
    EXPECT_EQ(fake.Close(hwo), MMSYSERR_NOERROR);
}

TEST(FakeWaveOut, RecordsCallsInOrderAndFinishesBuffersWhenTold) {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CFakeWaveOut fake;
    CScopedWaveOutDriver audioScope(fake);
    std::vector<std::pair<WAVEHDR*, std::thread::id>> done;
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwo = nullptr;
    fake.SetNumDevs(2);
    fake.RefuseFormats(0);
    EXPECT_EQ(waveOutGetNumDevs(), 2u);
    EXPECT_EQ(waveOutOpen(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION), WAVERR_BADFORMAT);
    EXPECT_EQ(waveOutOpen(&hwo, 2, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_BADDEVICEID);
    ASSERT_EQ(waveOutOpen(&hwo, 1, &wfx, reinterpret_cast<DWORD_PTR>(&NoteDone),
                          reinterpret_cast<DWORD_PTR>(&done), CALLBACK_FUNCTION),
              MMSYSERR_NOERROR);
    short samples[2][8] = {};
    WAVEHDR hdrs[2]{};
    for (int i = 0; i < 2; ++i) {
        hdrs[i].lpData = reinterpret_cast<char*>(samples[i]);
        hdrs[i].dwBufferLength = sizeof samples[i];
        waveOutPrepareHeader(hwo, &hdrs[i], sizeof(WAVEHDR));
        waveOutWrite(hwo, &hdrs[i], sizeof(WAVEHDR));
    }
    EXPECT_EQ(fake.FinishNextBuffer(), &hdrs[0]);
    fake.WaitDelivered();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].first, &hdrs[0]);
    EXPECT_EQ(fake.Queued(), std::vector<WAVEHDR*>{&hdrs[1]});

    fake.QueueCloseResults({MMSYSERR_ERROR});
    EXPECT_EQ(waveOutClose(hwo), MMSYSERR_ERROR); // a scripted result that ends the device
    fake.WaitDelivered();
    EXPECT_EQ(done.size(), 2u);

    using enum WAVEOUT_CALL_KIND;
    std::vector<WAVEOUT_CALL_KIND> kinds;
    for (const WAVEOUT_CALL& call : fake.Calls())
        kinds.push_back(call.eCall);
    EXPECT_EQ(kinds,
              (std::vector{GetNumDevs, Open, Open, Open, PrepareHeader, Write, PrepareHeader, Write, Close}));
    EXPECT_EQ(fake.Calls(Open)[2].hwo, hwo);
    EXPECT_EQ(fake.Calls(Write)[1].pwh, &hdrs[1]);
}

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
