// The waveform-audio calls: each forwards to the installed driver.
#include "platform/audio/WaveOut.h"

#include "platform/base/ClosePending.h"

#include <atomic>

namespace {
// Installing releases and loading acquires, so a thread that picks up the driver also sees
// everything written to it before it was installed.
std::atomic<CWaveOutDriver*> g_pWaveOutDriver{nullptr};
} // namespace

CWaveOutDriver& GetWaveOutDriver() {
    CWaveOutDriver* pDriver = g_pWaveOutDriver.load(std::memory_order_acquire);
    // ReportNoDriver aborts and never returns, so the dereference below is not reached with null.
    if (!pDriver) ReportNoDriver("waveform-audio");
    return *pDriver;
}

// Swaps in one atomic step and hands back the previous driver, which CScopedWaveOutDriver keeps to
// restore at the end of its scope.
CWaveOutDriver* SetWaveOutDriver(CWaveOutDriver* pDriver) {
    return g_pWaveOutDriver.exchange(pDriver, std::memory_order_acq_rel);
}

UINT waveOutGetNumDevs() { return GetWaveOutDriver().GetNumDevs(); }

MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen) {
    return GetWaveOutDriver().Open(phwo, uDeviceID, pwfx, dwCallback, dwInstance, fdwOpen);
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    return GetWaveOutDriver().PrepareHeader(hwo, pwh, cbwh);
}

MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    // A program that is closing starts no new sound (ClosePending.h); the buffer stays
    // the caller's.
    if (IsClosePending()) return MMSYSERR_ERROR;
    return GetWaveOutDriver().Write(hwo, pwh, cbwh);
}

// Not held back by a pending close, unlike waveOutWrite: a closing program must still be able to
// cut, unprepare and close what it already started.
MMRESULT waveOutReset(HWAVEOUT hwo) { return GetWaveOutDriver().Reset(hwo); }

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    return GetWaveOutDriver().UnprepareHeader(hwo, pwh, cbwh);
}

MMRESULT waveOutClose(HWAVEOUT hwo) { return GetWaveOutDriver().Close(hwo); }
