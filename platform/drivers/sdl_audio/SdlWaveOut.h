// The waveform-audio driver that plays through SDL2's audio subsystem.
//
// Each open device is one SDL audio device in callback mode at the format asked for,
// with a 256-frame buffer (about 6 ms at 44200 Hz), so a written buffer starts sounding
// within one device buffer. Written buffers form a queue linked through WAVEHDR::lpNext;
// the SDL callback copies from its head and reports each buffer that played out with
// WOM_DONE. A reset empties the queue under the device lock and hands the cut buffers
// to the next callback, which reports them: every WOM_DONE comes from SDL's audio thread,
// which never allocates, logs or waits on anything but the device lock it already holds.
//
// Device 0 is the default output; device n above 0 is SDL's output device n. With no
// sound server and no device the count is 0, one line says so on stderr, and nothing
// opens. Only SDL's audio subsystem is started, so the display driver can use SDL too.
#pragma once

#include "platform/audio/WaveOut.h"

#include <atomic>
#include <mutex>
#include <vector>

class CSdlWaveOut final : public CWaveOutDriver {
public:
    CSdlWaveOut() = default;
    ~CSdlWaveOut() override;
    CSdlWaveOut(const CSdlWaveOut&) = delete;
    CSdlWaveOut& operator=(const CSdlWaveOut&) = delete;

    UINT GetNumDevs() override;
    MMRESULT Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                  DWORD_PTR dwInstance, DWORD fdwOpen) override;
    MMRESULT PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Reset(HWAVEOUT hwo) override;
    MMRESULT UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) override;
    MMRESULT Close(HWAVEOUT hwo) override;

    // Called on the audio thread when the first samples of a buffer go to the device:
    // the hook of the start-latency benchmark. It must not block.
    using BUFFERSTARTHOOK = void (*)(const WAVEHDR* pwh);
    void SetBufferStartHook(BUFFERSTARTHOOK pfnHook);

    struct CDevice;

private:
    bool StartAudio();
    int CountDevices();
    CDevice* FindDevice(HWAVEOUT hwo);

    std::mutex m_mutex; // guards the members below (never taken on the audio thread)
    bool m_bStarted{false};
    bool m_bAvailable{false};
    bool m_bReportedNone{false};
    std::vector<CDevice*> m_devices;
    std::atomic<BUFFERSTARTHOOK> m_pfnStartHook{nullptr};
};
