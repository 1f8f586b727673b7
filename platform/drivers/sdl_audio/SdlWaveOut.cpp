// The SDL2 waveform-audio driver; see SdlWaveOut.h for its design.
#include "platform/drivers/sdl_audio/SdlWaveOut.h"

#include "platform/audio/WaveOutRules.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
// How long a device may go without a write or a reset before its SDL device is released.
// Longer than the gaps of a replay and of steady tapping, so a reopen only ever meets the
// first key after a pause.
constexpr Uint64 IDLE_RELEASE_MS = 1000;
// A sound server skips the first few milliseconds a new stream sends while it catches up
// with it (measured: up to 4 ms); a buffer written right after a reopen would lose its
// start. So every fresh SDL device begins with silence: at least two device buffers, and
// at least the server's buffer, so that the first tone waits in the server as long as
// every later one does and is cut after its full length, not late.
constexpr DWORD MIN_LEAD_IN_FRAMES = 2 * DEVICE_BUFFER_FRAMES;

// The silence a fresh device begins with, in frames: the server buffer the environment
// asks for (PULSE_LATENCY_MSEC), rounded up to whole device buffers.
DWORD LeadInFrames(int nSamplesPerSec) {
    const char* pszLatency = std::getenv("PULSE_LATENCY_MSEC");
    const long nLatencyMs = pszLatency ? std::strtol(pszLatency, nullptr, 10) : 0;
    if (nLatencyMs <= 0 || nSamplesPerSec <= 0) return MIN_LEAD_IN_FRAMES;
    const long long nFrames = static_cast<long long>(nLatencyMs) * nSamplesPerSec / 1000;
    const long long nBuffers = (nFrames + DEVICE_BUFFER_FRAMES - 1) / DEVICE_BUFFER_FRAMES;
    return std::max<DWORD>(MIN_LEAD_IN_FRAMES, static_cast<DWORD>(nBuffers * DEVICE_BUFFER_FRAMES));
}

// The live drivers, for the idle timer: SDL's timer thread may still run a timer whose
// driver is gone, so the timer carries its driver's serial number and looks it up here;
// a driver unlinks itself before it goes. Both are constant-initialised and outlast
// every driver. Taken before any driver's own lock.
std::mutex g_liveLock;
CSdlWaveOut* g_pFirstLive = nullptr;
std::uintptr_t g_nLastSerial = 0;
} // namespace

struct CSdlWaveOut::CDevice {
    SDL_AudioDeviceID id{0}; // 0 while the SDL device is released
    SDL_AudioSpec spec{};    // what the SDL device is opened with, again on each reopen
    std::string strName;     // SDL's name of the output, empty for the default one
    Uint64 nLastActivity{0}; // SDL ticks of the last open, write or reset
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
    DWORD nLeadInBytes{0}; // silence still to send before the queue on a fresh SDL device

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
        const DWORD nWanted = static_cast<DWORD>(nLen);
        DWORD nFilled = std::min(nLeadInBytes, nWanted);
        std::memset(pStream, nSilence, nFilled);
        nLeadInBytes -= nFilled;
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

    void Enqueue(WAVEHDR* pwh) {
        pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
        pwh->lpNext = nullptr;
        if (pTail)
            pTail->lpNext = pwh;
        else
            pHead = pwh;
        pTail = pwh;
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

// Holds a device's lock for a scope while its SDL device is open; a released device has
// no audio thread, so the driver's own lock alone guards its queue.
class CQueueLock {
public:
    explicit CQueueLock(SDL_AudioDeviceID id) : m_id(id) {
        if (m_id) SDL_LockAudioDevice(m_id);
    }
    ~CQueueLock() {
        if (m_id) SDL_UnlockAudioDevice(m_id);
    }
    CQueueLock(const CQueueLock&) = delete;
    CQueueLock& operator=(const CQueueLock&) = delete;

private:
    SDL_AudioDeviceID m_id;
};

// Nothing queued and no cut buffer still waiting for its WOM_DONE.
bool IsIdle(const CSdlWaveOut::CDevice& device) {
    CQueueLock lock(device.id);
    return !device.pHead && device.nCuts == 0;
}
} // namespace

CSdlWaveOut::CSdlWaveOut() {
    std::lock_guard live(g_liveLock);
    m_nSerial = ++g_nLastSerial;
    m_pNextLive = g_pFirstLive;
    g_pFirstLive = this;
}

CSdlWaveOut::~CSdlWaveOut() {
    {
        std::lock_guard live(g_liveLock);
        CSdlWaveOut** ppLink = &g_pFirstLive;
        while (*ppLink != this)
            ppLink = &(*ppLink)->m_pNextLive;
        *ppLink = m_pNextLive;
    }
    // A timer that fires from here on finds no driver and ends.
    if (m_idleTimer) SDL_RemoveTimer(m_idleTimer);
    for (CDevice* pDevice : m_devices) {
        if (pDevice->id) SDL_CloseAudioDevice(pDevice->id);
        delete pDevice;
    }
    if (m_bTimerStarted) SDL_QuitSubSystem(SDL_INIT_TIMER);
    StopAudio();
}

void CSdlWaveOut::SetBufferStartHook(BUFFERSTARTHOOK pfnHook) {
    m_pfnStartHook.store(pfnHook, std::memory_order_relaxed);
}

// Starts SDL's audio subsystem unless it runs. Call with m_mutex held.
bool CSdlWaveOut::StartAudio() {
    if (m_bStarted) return m_bAvailable;
    m_bStarted = true;
    setenv("PULSE_LATENCY_MSEC", SERVER_LATENCY_MS, 0);
    m_bAvailable = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_bAvailable;
}

// Stops SDL's audio subsystem, so that no thread of it stays behind. Call with m_mutex
// held, or from the destructor.
void CSdlWaveOut::StopAudio() {
    if (m_bStarted && m_bAvailable) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bStarted = false;
    m_bAvailable = false;
}

// SDL's output devices, asked afresh. With none and no handle open, the audio subsystem
// is stopped until the next count. Call with m_mutex held.
int CSdlWaveOut::CountDevices() {
    int nDevs = 0;
    if (StartAudio()) {
        nDevs = SDL_GetNumAudioDevices(0);
        // A server that cannot list its devices still has a default one.
        if (nDevs < 0) nDevs = 1;
    }
    if (nDevs == 0 && m_devices.empty()) StopAudio();
    if (nDevs == 0 && !m_bReportedNone) {
        m_bReportedNone = true;
        std::fputs("tonquil: no sound output device found; tones are silent\n", stderr);
    }
    return nDevs;
}

// Call with m_mutex held.
CSdlWaveOut::CDevice* CSdlWaveOut::FindDevice(HWAVEOUT hwo) {
    if (!hwo) return nullptr;
    auto it = std::find(m_devices.begin(), m_devices.end(), reinterpret_cast<CDevice*>(hwo));
    return it == m_devices.end() ? nullptr : *it;
}

// Opens the SDL device behind a handle, paused. Call with m_mutex held.
bool CSdlWaveOut::OpenSdlDevice(CDevice& device) {
    SDL_AudioSpec have{};
    const char* pszName = device.strName.empty() ? nullptr : device.strName.c_str();
    // No changes allowed: SDL converts to whatever the server plays.
    device.id = SDL_OpenAudioDevice(pszName, 0, &device.spec, &have, 0);
    device.nLeadInBytes = LeadInFrames(device.spec.freq) * device.nFrameBytes;
    return device.id != 0;
}

// A write, reset or open: the device stays open for IDLE_RELEASE_MS more. Call with
// m_mutex held.
void CSdlWaveOut::NoteActivity(CDevice& device) {
    device.nLastActivity = SDL_GetTicks64();
    ArmIdleTimer();
}

// Call with m_mutex held.
void CSdlWaveOut::ArmIdleTimer() {
    if (m_bTimerArmed || !m_bTimerStarted) return;
    // The last timer has ended; SDL keeps its record until it is removed.
    if (m_idleTimer) SDL_RemoveTimer(m_idleTimer);
    m_idleTimer = SDL_AddTimer(static_cast<Uint32>(IDLE_RELEASE_MS), &CSdlWaveOut::OnIdleTimer,
                               reinterpret_cast<void*>(m_nSerial));
    m_bTimerArmed = m_idleTimer != 0;
}

// On SDL's timer thread: releases the SDL device of each handle left idle for
// IDLE_RELEASE_MS, and returns when to look again, or 0 when every device is released.
std::uint32_t CSdlWaveOut::ReleaseIdleDevices() {
    std::lock_guard lock(m_mutex);
    const Uint64 nNow = SDL_GetTicks64();
    Uint64 nNext = 0;
    for (CDevice* pDevice : m_devices) {
        if (!pDevice->id) continue;
        // A device still playing or reporting is looked at again a whole period later.
        const Uint64 nIdle = IsIdle(*pDevice) ? nNow - pDevice->nLastActivity : 0;
        if (nIdle >= IDLE_RELEASE_MS) {
            // Nothing is queued and nothing waits to be reported, and no write can come
            // while m_mutex is held, so the audio thread has nothing left to do.
            SDL_CloseAudioDevice(pDevice->id);
            pDevice->id = 0;
            continue;
        }
        const Uint64 nWait = IDLE_RELEASE_MS - nIdle;
        if (nNext == 0 || nWait < nNext) nNext = nWait;
    }
    if (nNext == 0) m_bTimerArmed = false;
    return static_cast<std::uint32_t>(nNext);
}

std::uint32_t CSdlWaveOut::OnIdleTimer(std::uint32_t, void* pParam) {
    const auto nSerial = reinterpret_cast<std::uintptr_t>(pParam);
    std::lock_guard live(g_liveLock);
    for (CSdlWaveOut* pDriver = g_pFirstLive; pDriver; pDriver = pDriver->m_pNextLive) {
        if (pDriver->m_nSerial == nSerial) return pDriver->ReleaseIdleDevices();
    }
    return 0;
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
    pDevice->spec.freq = static_cast<int>(pwfx->nSamplesPerSec);
    pDevice->spec.format = SdlFormat(*pwfx);
    pDevice->spec.channels = static_cast<Uint8>(pwfx->nChannels);
    pDevice->spec.samples = DEVICE_BUFFER_FRAMES;
    pDevice->spec.callback = OnAudio;
    pDevice->spec.userdata = pDevice;
    if (uDeviceID != 0) {
        if (const char* pszName = SDL_GetAudioDeviceName(static_cast<int>(uDeviceID), 0))
            pDevice->strName = pszName;
    }
    if (!OpenSdlDevice(*pDevice)) {
        delete pDevice;
        return MMSYSERR_ERROR;
    }
    m_devices.push_back(pDevice);
    SDL_PauseAudioDevice(pDevice->id, 0);
    if (!m_bTimerStarted) m_bTimerStarted = SDL_InitSubSystem(SDL_INIT_TIMER) == 0;
    NoteActivity(*pDevice);
    *phwo = pDevice->Handle();
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CQueueLock queue(pDevice->id);
    return PrepareFlags(pwh, cbwh);
}

MMRESULT CSdlWaveOut::Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    {
        CQueueLock queue(pDevice->id);
        if (MMRESULT result = CheckWrite(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
    }
    // A released device opens again before the buffer is queued, so it plays whole; the
    // next write tries again if it cannot.
    const bool bReopened = !pDevice->id;
    if (bReopened && !OpenSdlDevice(*pDevice)) return MMSYSERR_ERROR;
    {
        CQueueLock queue(pDevice->id);
        pDevice->Enqueue(pwh);
    }
    if (bReopened) SDL_PauseAudioDevice(pDevice->id, 0);
    NoteActivity(*pDevice);
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::Reset(HWAVEOUT hwo) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    // A released device has nothing queued.
    if (!pDevice->id) return MMSYSERR_NOERROR;
    {
        CQueueLock queue(pDevice->id);
        pDevice->CutAll();
    }
    NoteActivity(*pDevice);
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlWaveOut::UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    std::lock_guard lock(m_mutex);
    CDevice* pDevice = FindDevice(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    CQueueLock queue(pDevice->id);
    return UnprepareFlags(pwh, cbwh);
}

MMRESULT CSdlWaveOut::Close(HWAVEOUT hwo) {
    CDevice* pDevice = nullptr;
    {
        std::lock_guard lock(m_mutex);
        pDevice = FindDevice(hwo);
        if (!pDevice) return MMSYSERR_INVALHANDLE;
        {
            CQueueLock queue(pDevice->id);
            if (pDevice->pHead) return WAVERR_STILLPLAYING;
        }
        m_devices.erase(std::find(m_devices.begin(), m_devices.end(), pDevice));
        // Closed under m_mutex, so the idle timer never closes or opens SDL devices at
        // the same time.
        if (pDevice->id) SDL_CloseAudioDevice(pDevice->id);
    }
    // The audio thread is gone once the device is closed; buffers it had not yet
    // reported as cut are reported here, so every written buffer gets its WOM_DONE.
    pDevice->DeliverCuts();
    delete pDevice;
    return MMSYSERR_NOERROR;
}
