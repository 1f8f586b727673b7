// The SDL2 waveform-audio driver; see SdlWaveOut.h for its design.
#include "platform/drivers/sdl_audio/SdlWaveOut.h"

#include "platform/audio/WaveOutRules.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr Uint16 DEVICE_BUFFER_FRAMES = 256; // about 6 ms at 44200 Hz
// Cut buffers waiting for their WOM_DONE; the player has sixteen buffers, so this never fills
// in practice, and when it does the notice is sent at once instead.
constexpr int MAX_PENDING_CUTS = 64;
// The sound server's own buffer for our stream. SDL would ask the server for no more than
// one device buffer (6 ms), which a busy machine cannot keep filled: the server then plays
// silence into the middle of a tone, and a receiver hears one key twice. 20 ms of server
// buffer keeps tones whole while the callback still runs every 256 frames. A value the
// user has set in the environment wins.
constexpr const char* SERVER_LATENCY_MS = "20";
} // namespace

struct CSdlWaveOut::CDevice {
    SDL_AudioDeviceID id{0};
    WAVEOUTCALLBACK pfnCallback{nullptr};
    DWORD_PTR dwInstance{0};
    DWORD nFrameBytes{2};
    Uint8 nSilence{0};
    std::atomic<BUFFERSTARTHOOK>* pStartHook{nullptr};
    // The queue and the cut buffers: touched only under the device lock.
    WAVEHDR* pHead{nullptr};
    WAVEHDR* pTail{nullptr};
    DWORD nHeadPlayed{0}; // bytes of the head buffer already sent
    std::array<WAVEHDR*, MAX_PENDING_CUTS> cuts{};
    int nCuts{0};

    HWAVEOUT Handle() { return reinterpret_cast<HWAVEOUT>(this); }

    void Notify(WAVEHDR* pwh) {
        if (pfnCallback) pfnCallback(Handle(), WOM_DONE, dwInstance, reinterpret_cast<DWORD_PTR>(pwh), 0);
    }

    void DeliverCuts() {
        for (int i = 0; i < nCuts; ++i)
            Notify(cuts[i]);
        nCuts = 0;
    }

    // A buffer's whole frames; a trailing partial frame is never sent.
    DWORD PlayableBytes(const WAVEHDR* pwh) const {
        return pwh->dwBufferLength - pwh->dwBufferLength % nFrameBytes;
    }

    WAVEHDR* PopHead() {
        WAVEHDR* pwh = pHead;
        pHead = pwh->lpNext;
        if (!pHead) pTail = nullptr;
        pwh->lpNext = nullptr;
        pwh->dwFlags = (pwh->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        nHeadPlayed = 0;
        return pwh;
    }

    void Fill(Uint8* pStream, int nLen) {
        DeliverCuts();
        DWORD nFilled = 0;
        const DWORD nWanted = static_cast<DWORD>(nLen);
        while (nFilled < nWanted && pHead) {
            if (nHeadPlayed == 0) {
                if (BUFFERSTARTHOOK pfnHook = pStartHook->load(std::memory_order_relaxed)) pfnHook(pHead);
            }
            const DWORD nLeft = PlayableBytes(pHead) - nHeadPlayed;
            const DWORD nCopy = std::min(nLeft, nWanted - nFilled);
            std::memcpy(pStream + nFilled, pHead->lpData + nHeadPlayed, nCopy);
            nFilled += nCopy;
            nHeadPlayed += nCopy;
            if (nHeadPlayed >= PlayableBytes(pHead)) Notify(PopHead());
        }
        std::memset(pStream + nFilled, nSilence, nWanted - nFilled);
    }

    void CutAll() {
        while (pHead) {
            WAVEHDR* pwh = PopHead();
            if (std::find(cuts.begin(), cuts.begin() + nCuts, pwh) != cuts.begin() + nCuts) continue;
            if (nCuts == MAX_PENDING_CUTS) {
                Notify(pwh);
                continue;
            }
            cuts[nCuts++] = pwh;
        }
    }
};

namespace {
void SDLCALL OnAudio(void* pUser, Uint8* pStream, int nLen) {
    static_cast<CSdlWaveOut::CDevice*>(pUser)->Fill(pStream, nLen);
}

SDL_AudioFormat SdlFormat(const WAVEFORMATEX& wfx) {
    return wfx.wBitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
}

// Holds one device's lock for a scope.
class CDeviceLock {
public:
    explicit CDeviceLock(SDL_AudioDeviceID id) : m_id(id) { SDL_LockAudioDevice(m_id); }
    ~CDeviceLock() { SDL_UnlockAudioDevice(m_id); }
    CDeviceLock(const CDeviceLock&) = delete;
    CDeviceLock& operator=(const CDeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_id;
};
} // namespace

CSdlWaveOut::~CSdlWaveOut() {
    for (CDevice* pDevice : m_devices) {
        SDL_CloseAudioDevice(pDevice->id);
        delete pDevice;
    }
    if (m_bStarted && m_bAvailable) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void CSdlWaveOut::SetBufferStartHook(BUFFERSTARTHOOK pfnHook) {
    m_pfnStartHook.store(pfnHook, std::memory_order_relaxed);
}

// Starts SDL's audio subsystem once. Call with m_mutex held.
bool CSdlWaveOut::StartAudio() {
    if (m_bStarted) return m_bAvailable;
    m_bStarted = true;
    setenv("PULSE_LATENCY_MSEC", SERVER_LATENCY_MS, 0);
    m_bAvailable = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_bAvailable;
}

// SDL's output devices, asked afresh. Call with m_mutex held.
int CSdlWaveOut::CountDevices() {
    int nDevs = 0;
    if (StartAudio()) {
        nDevs = SDL_GetNumAudioDevices(0);
        // A server that cannot list its devices still has a default one.
        if (nDevs < 0) nDevs = 1;
    }
    if (nDevs == 0 && !m_bReportedNone) {
        m_bReportedNone = true;
        std::fputs("tonquil: no sound output device found; tones are silent\n", stderr);
    }
    return nDevs;
}

CSdlWaveOut::CDevice* CSdlWaveOut::FindDevice(HWAVEOUT hwo) {
    if (!hwo) return nullptr;
    std::lock_guard lock(m_mutex);
    auto it = std::find(m_devices.begin(), m_devices.end(), reinterpret_cast<CDevice*>(hwo));
    return it == m_devices.end() ? nullptr : *it;
}

UINT CSdlWaveOut::GetNumDevs() {
    std::lock_guard lock(m_mutex);
    return static_cast<UINT>(CountDevices());
}

MMRESULT CSdlWaveOut::Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx, DWORD_PTR dwCallback,
                           DWORD_PTR dwInstance, DWORD fdwOpen) {
    if (MMRESULT result = CheckOpen(phwo, pwfx, fdwOpen); result != MMSYSERR_NOERROR) return result;
    std::lock_guard lock(m_mutex);
    const int nDevs = CountDevices();
    if (static_cast<int>(uDeviceID) >= nDevs) return nDevs == 0 ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;

    auto* pDevice = new CDevice;
    pDevice->pfnCallback = reinterpret_cast<WAVEOUTCALLBACK>(dwCallback);
    pDevice->dwInstance = dwInstance;
    pDevice->nFrameBytes = FrameBytes(*pwfx);
    pDevice->nSilence = pwfx->wBitsPerSample == 8 ? 0x80 : 0;
    pDevice->pStartHook = &m_pfnStartHook;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(pwfx->nSamplesPerSec);
    want.format = SdlFormat(*pwfx);
    want.channels = static_cast<Uint8>(pwfx->nChannels);
    want.samples = DEVICE_BUFFER_FRAMES;
    want.callback = OnAudio;
    want.userdata = pDevice;
    SDL_AudioSpec have{};
    const char* pszName = uDeviceID == 0 ? nullptr : SDL_GetAudioDeviceName(static_cast<int>(uDeviceID), 0);
    // No changes allowed: SDL converts to whatever the server plays.
    pDevice->id = SDL_OpenAudioDevice(pszName, 0, &want, &have, 0);
    if (pDevice->id == 0) {
        delete pDevice;
        return MMSYSERR_ERROR;
    }
    m_devices.push_back(pDevice);
    SDL_PauseAudioDevice(pDevice->id, 0);
    *phwo = pDevice->Handle();
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CDeviceLock lock(pDevice->id);
    return PrepareFlags(pwh, cbwh);
}

MMRESULT CSdlWaveOut::Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CDeviceLock lock(pDevice->id);
    if (MMRESULT result = CheckWrite(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    pwh->lpNext = nullptr;
    if (pDevice->pTail)
        pDevice->pTail->lpNext = pwh;
    else
        pDevice->pHead = pwh;
    pDevice->pTail = pwh;
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::Reset(HWAVEOUT hwo) {
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CDeviceLock lock(pDevice->id);
    pDevice->CutAll();
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CDeviceLock lock(pDevice->id);
    return UnprepareFlags(pwh, cbwh);
}

MMRESULT CSdlWaveOut::Close(HWAVEOUT hwo) {
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    {
        CDeviceLock lock(pDevice->id);
        if (pDevice->pHead) return WAVERR_STILLPLAYING;
    }
    {
        std::lock_guard lock(m_mutex);
        m_devices.erase(std::find(m_devices.begin(), m_devices.end(), pDevice));
    }
    // The audio thread is gone once the device is closed; buffers it had not yet
    // reported as cut are reported here, so every written buffer gets its WOM_DONE.
    SDL_CloseAudioDevice(pDevice->id);
    pDevice->DeliverCuts();
    delete pDevice;
    return MMSYSERR_NOERROR;
}
