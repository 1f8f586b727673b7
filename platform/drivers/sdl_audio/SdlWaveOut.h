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
// An idle keypad must cost no processor time, but an open SDL device runs its audio
// thread every device buffer, playing silence, for as long as it stays open. So the SDL
// device behind a handle is released once nothing has been written or reset for about a
// second, and the next write opens it again before it returns; the handle itself stays
// open throughout. The release is decided on SDL's timer thread, by a one-shot timer
// that each write, reset and open arms and that re-arms itself while a device is still
// in use, so nothing wakes while every device is released.
//
// Device 0 is the default output; device n above 0 is SDL's output device n. With no
// sound server and no device the count is 0, one line says so on stderr, nothing opens,
// and SDL's audio subsystem is stopped again (its device watcher would otherwise wake
// every second); the next count starts it anew. Only SDL's audio and timer subsystems
// are started, so the display driver can use SDL too.
#pragma once

#include "platform/audio/WaveOut.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class CSdlWaveOut final : public CWaveOutDriver {
public:
    CSdlWaveOut();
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
    void StopAudio();
    int CountDevices();
    CDevice* FindDevice(HWAVEOUT hwo);
    bool OpenSdlDevice(CDevice& device);
    void NoteActivity(CDevice& device);
    void ArmIdleTimer();
    std::uint32_t ReleaseIdleDevices();
    static std::uint32_t OnIdleTimer(std::uint32_t nInterval, void* pParam);

    // Guards every member below and each device's SDL device id, open state and
    // activity time. Taken by the caller's thread and SDL's timer thread, never by the
    // audio thread; taken before a device lock, never while one is held.
    std::mutex m_mutex;
    bool m_bStarted{false};
    bool m_bAvailable{false};
    bool m_bReportedNone{false};
    bool m_bTimerStarted{false};
    bool m_bTimerArmed{false};
    int m_idleTimer{0}; // SDL's id of the last idle timer armed, 0 before the first
    std::vector<CDevice*> m_devices;
    std::atomic<BUFFERSTARTHOOK> m_pfnStartHook{nullptr};
    // The idle timer finds its driver by this number among the live drivers.
    std::uintptr_t m_nSerial{0};
    CSdlWaveOut* m_pNextLive{nullptr};
};
