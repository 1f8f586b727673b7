// The SDL2 waveform-audio driver: the calls' rules, then the service; see SdlWaveOut.h.
#include "platform/drivers/sdl_audio/SdlWaveOut.h"

#include "platform/audio/WaveOutRules.h"
#include "platform/drivers/sdl_audio/SdlAudioService.h"

// Make hands back the service through a shared pointer, because the driver's thread can still be
// using it after this object is gone.
CSdlWaveOut::CSdlWaveOut() : m_pService(CSdlAudioService::Make()) {}

// Releasing m_pService drops only this object's reference, and the driver's thread may hold
// another, so the service has to be told to stop.
CSdlWaveOut::~CSdlWaveOut() { m_pService->Shutdown(); }

UINT CSdlWaveOut::GetNumDevs() { return m_pService->CountDevices(); }

MMRESULT CSdlWaveOut::Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                           DWORD_PTR dwInstance, DWORD fdwOpen) {
    // This has to stay ahead of the call below, which dereferences pwfx. A refused open returns
    // its error code here and never reaches the service.
    if (MMRESULT result = CheckOpen(phwo, pwfx, fdwOpen); result != MMSYSERR_NOERROR) return result;
    // The callback arrives as an integer and becomes a function pointer here. fdwOpen is not
    // handed on, so the flags count only in CheckOpen.
    return m_pService->Open(phwo, uDeviceID, *pwfx, reinterpret_cast<WAVEOUTCALLBACK>(dwCallback),
                            dwInstance);
}

MMRESULT CSdlWaveOut::PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    return m_pService->PrepareHeader(hwo, pwh, cbwh);
}

// Unlike Open, this checks nothing itself: the handle, header and size go to the service as given,
// and its result code is the answer.
MMRESULT CSdlWaveOut::Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    return m_pService->Write(hwo, pwh, cbwh);
}

MMRESULT CSdlWaveOut::Reset(HWAVEOUT hwo) { return m_pService->Reset(hwo); }

MMRESULT CSdlWaveOut::UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    return m_pService->UnprepareHeader(hwo, pwh, cbwh);
}

MMRESULT CSdlWaveOut::Close(HWAVEOUT hwo) { return m_pService->Close(hwo); }
