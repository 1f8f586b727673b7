// The waveform-audio driver that plays through SDL2's audio subsystem.
//
// Each open handle plays through an SDL audio device in callback mode at the format
// asked for (SdlStream.h), with a device buffer of 20 ms, which is also what the sound
// server holds for it (ServerBuffer.h). Device 0 is the default output; device n above
// 0 is SDL's output device n. While the sound server's client library is present the
// default output is a device even before a server answers (SdlAudioSystem.h).
//
// The dialog's thread never waits on the sound server for more than 250 ms in any call:
// what may wait runs on a thread of the driver's own (SdlAudioService.h), and a server that
// is absent, late, hung or restarted costs silence, with every buffer still reported
// done, never a frozen window; a buffer that was not played says so in its WOM_DONE
// (WOM_DONE_DROPPED). Only SDL's audio subsystem is started, so the display driver can
// use SDL too.
#pragma once

#include "platform/audio/WaveOut.h"

#include <memory>

class CSdlAudioService;

class CSdlWaveOut final : public CWaveOutDriver {
public:
    CSdlWaveOut();
    // Waits for the driver's thread at most 250 ms; a thread caught in a hung server is
    // left behind.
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

private:
    // Shared with the driver's thread, which may outlive the driver.
    std::shared_ptr<CSdlAudioService> m_pService;
};
