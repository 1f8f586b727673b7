// The rules every waveform-audio driver keeps, as checks a suite runs against its driver:
// handles that name no open device (null, or a closed device's, never reused) fail
// without touching the buffer; formats the service cannot play, a missing handle or
// format, and unknown flags are refused. NoteDone is a callback that notes each finished
// buffer and the thread it was reported on.
#pragma once

#include "platform/audio/WaveOut.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

inline WAVEFORMATEX Pcm(WORD nChannels, WORD nBits, DWORD nRate = 44200) {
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

inline std::vector<FORMAT_CASE> RefusedFormats() {
    WAVEFORMATEX notPcm = Pcm(1, 16);
    notPcm.wFormatTag = 3; // IEEE float
    return {
        {"not PCM", notPcm, WAVERR_BADFORMAT},        {"24 bits", Pcm(1, 24), WAVERR_BADFORMAT},
        {"12 bits", Pcm(1, 12), WAVERR_BADFORMAT},    {"3 channels", Pcm(3, 16), WAVERR_BADFORMAT},
        {"0 channels", Pcm(0, 16), WAVERR_BADFORMAT}, {"0 Hz", Pcm(1, 16, 0), WAVERR_BADFORMAT},
    };
}

inline void NoteDone(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1, DWORD_PTR) {
    if (uMsg != WOM_DONE) return;
    auto* pLog = reinterpret_cast<std::vector<std::pair<WAVEHDR*, std::thread::id>>*>(dwInstance);
    pLog->emplace_back(reinterpret_cast<WAVEHDR*>(dwParam1), std::this_thread::get_id());
}

// Each call that takes a handle, and the flags its buffer has before it.
struct HANDLE_CALL {
    const char* pszName;
    DWORD dwFlagsBefore;
    MMRESULT (*pfnCall)(CWaveOutDriver& driver, HWAVEOUT hwo, WAVEHDR& hdr);
};

inline constexpr HANDLE_CALL HANDLE_CALLS[] = {
    {"prepare", 0,
     [](CWaveOutDriver& d, HWAVEOUT h, WAVEHDR& hdr) { return d.PrepareHeader(h, &hdr, sizeof hdr); }},
    {"write", WHDR_PREPARED,
     [](CWaveOutDriver& d, HWAVEOUT h, WAVEHDR& hdr) { return d.Write(h, &hdr, sizeof hdr); }},
    {"unprepare", WHDR_PREPARED,
     [](CWaveOutDriver& d, HWAVEOUT h, WAVEHDR& hdr) { return d.UnprepareHeader(h, &hdr, sizeof hdr); }},
    {"reset", 0, [](CWaveOutDriver& d, HWAVEOUT h, WAVEHDR&) { return d.Reset(h); }},
    {"close", 0, [](CWaveOutDriver& d, HWAVEOUT h, WAVEHDR&) { return d.Close(h); }},
};

// Every call on hwo fails without touching its buffer.
inline void ExpectHandleRefused(CWaveOutDriver& driver, HWAVEOUT hwo) {
    short samples[4] = {};
    for (const HANDLE_CALL& call : HANDLE_CALLS) {
        SCOPED_TRACE(call.pszName);
        WAVEHDR hdr{};
        hdr.lpData = reinterpret_cast<char*>(samples);
        hdr.dwBufferLength = sizeof samples;
        hdr.dwFlags = call.dwFlagsBefore;
        EXPECT_EQ(call.pfnCall(driver, hwo, hdr), MMSYSERR_INVALHANDLE);
        EXPECT_EQ(hdr.dwFlags, call.dwFlagsBefore);
        EXPECT_EQ(hdr.lpNext, nullptr);
    }
}

// Handles that name no open device: the null handle, and the handle of a device that
// closed, even once another has opened (a handle reused would be live again).
inline void ExpectDeadHandlesRefused(CWaveOutDriver& driver) {
    ExpectHandleRefused(driver, nullptr);
    const WAVEFORMATEX wfx = Pcm(1, 16);
    HWAVEOUT hwoClosed = nullptr;
    HWAVEOUT hwoOpen = nullptr;
    ASSERT_EQ(driver.Open(&hwoClosed, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.Close(hwoClosed), MMSYSERR_NOERROR);
    ASSERT_EQ(driver.Open(&hwoOpen, 0, &wfx, 0, 0, CALLBACK_FUNCTION), MMSYSERR_NOERROR);
    EXPECT_NE(hwoOpen, hwoClosed);
    ExpectHandleRefused(driver, hwoClosed);
    EXPECT_EQ(driver.Close(hwoOpen), MMSYSERR_NOERROR);
}

inline void ExpectFormatsRefused(CWaveOutDriver& driver) {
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
