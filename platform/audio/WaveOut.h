// The waveform-audio output service: open a device at a PCM format, prepare buffers,
// queue them, cut them, close the device. A finished or cut buffer comes back through
// the caller's callback function as WOM_DONE, on the service's own thread.
//
// The calls are thin: each one forwards to the process-wide CWaveOutDriver that the
// program's entry installed (the SDL audio driver; in tests, the recording fake). Every driver
// keeps the same rules (WaveOutRules.h): a null handle fails without effect, a buffer
// must be prepared and hold data before it is written, and open refuses a format it
// cannot play.
#pragma once

#include "platform/base/DriverSeam.h"
#include "platform/base/Types.h"

using MMRESULT = UINT;

struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
using LPHWAVEOUT = HWAVEOUT*;

// Results.
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_ERROR = 1;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NODRIVER = 6;
constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT WAVERR_BADFORMAT = 32;
constexpr MMRESULT WAVERR_STILLPLAYING = 33;
constexpr MMRESULT WAVERR_UNPREPARED = 34;

// The message a callback receives for a buffer that played out or was cut.
constexpr UINT WOM_DONE = 0x3BD;
// WOM_DONE's dwParam2 for a buffer the service could not play: its sound output went
// away or stopped answering. Otherwise it is 0.
constexpr DWORD_PTR WOM_DONE_DROPPED = 1;

// waveOutOpen's flags: how completions are reported.
constexpr DWORD CALLBACK_FUNCTION = 0x00030000;

// WAVEHDR::dwFlags, kept by the service.
constexpr DWORD WHDR_DONE = 0x00000001;     // played out or cut; set before WOM_DONE is sent
constexpr DWORD WHDR_PREPARED = 0x00000002; // prepared, may be written
constexpr DWORD WHDR_INQUEUE = 0x00000010;  // written and not yet done

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    WORD wFormatTag{0};
    WORD nChannels{0};
    DWORD nSamplesPerSec{0};
    DWORD nAvgBytesPerSec{0};
    WORD nBlockAlign{0};
    WORD wBitsPerSample{0};
    WORD cbSize{0};
};

// One buffer of samples. lpNext and reserved belong to the service while the buffer
// is queued.
struct WAVEHDR {
    char* lpData{nullptr};
    DWORD dwBufferLength{0};
    DWORD dwBytesRecorded{0};
    DWORD_PTR dwUser{0};
    DWORD dwFlags{0};
    DWORD dwLoops{0};
    WAVEHDR* lpNext{nullptr};
    DWORD_PTR reserved{0};
};
using LPWAVEHDR = WAVEHDR*;

// The callback of CALLBACK_FUNCTION: device, message, the instance value given to open,
// and for WOM_DONE the WAVEHDR* in dwParam1. It runs on the service's thread and must
// not call back into the service.
using WAVEOUTCALLBACK = void (*)(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                                 DWORD_PTR dwParam2);

UINT waveOutGetNumDevs();
// dwCallback is a WAVEOUTCALLBACK when fdwOpen is CALLBACK_FUNCTION.
MMRESULT waveOutOpen(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                     DWORD_PTR dwInstance, DWORD fdwOpen);
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutWrite(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutReset(HWAVEOUT hwo);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
MMRESULT waveOutClose(HWAVEOUT hwo);

// The seam behind the calls above: one process-wide instance. Each operation has the
// shape and the rules of the call it serves.
class CWaveOutDriver {
public:
    virtual ~CWaveOutDriver() = default;
    virtual UINT GetNumDevs() = 0;
    virtual MMRESULT Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                          DWORD_PTR dwInstance, DWORD fdwOpen) = 0;
    virtual MMRESULT PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) = 0;
    virtual MMRESULT Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) = 0;
    virtual MMRESULT Reset(HWAVEOUT hwo) = 0;
    virtual MMRESULT UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) = 0;
    virtual MMRESULT Close(HWAVEOUT hwo) = 0;
};

// The installed driver the calls go to.
CWaveOutDriver& GetWaveOutDriver();
// Installs pDriver (not owned) and returns the driver it replaces.
CWaveOutDriver* SetWaveOutDriver(CWaveOutDriver* pDriver);
using CScopedWaveOutDriver = CScopedDriver<CWaveOutDriver, SetWaveOutDriver>;
