// The waveform-audio calls' rules, kept alike by the recording fake and the SDL driver
// (tests/sdl_audio): handles that name no device (null, or closed), refused formats,
// unprepared or empty buffers, buffers still queued, and completions on the service's
// own thread.
#include "tests/support/WaveOutContract.h"
#include "platform/audio/WaveOut.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

TEST(FakeWaveOut, DeadHandlesAndRefusedFormats) {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CFakeWaveOut fake;
    ExpectDeadHandlesRefused(fake);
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
