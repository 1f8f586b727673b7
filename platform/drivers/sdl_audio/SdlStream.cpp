// One SDL audio device and its queue; see SdlStream.h.
#include "platform/drivers/sdl_audio/SdlStream.h"

#include "platform/audio/WaveOutRules.h"
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#ifdef TONQUIL_AUDIO_PROBE
#include "platform/drivers/sdl_audio/BufferStartProbe.h"
#endif

#include <algorithm>
#include <cstring>

namespace {
SDL_AudioFormat SdlFormat(const WAVEFORMATEX& wfx) {
    return wfx.wBitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
}
} // namespace

CSdlStream::CSdlStream(HWAVEOUT hwo, WAVEOUTCALLBACK pfnCallback, DWORD_PTR dwInstance,
                       const WAVEFORMATEX& wfx)
    : m_hwo(hwo), m_pfnCallback(pfnCallback), m_dwInstance(dwInstance), m_nFrameBytes(FrameBytes(wfx)),
      m_nSilence(wfx.wBitsPerSample == 8 ? 0x80 : 0) {
    m_spec.freq = static_cast<int>(wfx.nSamplesPerSec);
    m_spec.format = SdlFormat(wfx);
    m_spec.channels = static_cast<Uint8>(wfx.nChannels);
    m_spec.samples = static_cast<Uint16>(DeviceBufferFrames(wfx.nSamplesPerSec));
    m_spec.callback = &CSdlStream::OnAudio;
    m_spec.userdata = this;
}

bool CSdlStream::Open(const std::string& strName, unsigned nLeadInFrames) {
    m_nLeadInBytes = nLeadInFrames * m_nFrameBytes;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the server plays.
    m_id = SDL_OpenAudioDevice(strName.empty() ? nullptr : strName.c_str(), 0, &m_spec, &have, 0);
    return m_id != 0;
}

void CSdlStream::Close() {
    if (m_id) SDL_CloseAudioDevice(m_id);
}

bool CSdlStream::IsLost() const { return SDL_GetAudioDeviceStatus(m_id) == SDL_AUDIO_STOPPED; }

CSdlStream::CSteady::time_point CSdlStream::LastFill() const {
    return CSteady::time_point(CSteady::duration(m_nLastFill.load(std::memory_order_relaxed)));
}

void CSdlStream::Run() {
    m_nLastFill.store(CSteady::now().time_since_epoch().count(), std::memory_order_relaxed);
    m_bRunning = true;
    // SDL takes the device lock again, from the same thread: its lock is recursive.
    SDL_PauseAudioDevice(m_id, 0);
}

void CSdlStream::Enqueue(WAVEHDR* pwh) {
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    pwh->lpNext = nullptr;
    if (m_pTail)
        m_pTail->lpNext = pwh;
    else
        m_pHead = pwh;
    m_pTail = pwh;
}

void CSdlStream::CutAll() {
    while (m_pHead) {
        WAVEHDR* pwh = PopHead();
        if (std::find(m_cuts.begin(), m_cuts.begin() + m_nCuts, pwh) != m_cuts.begin() + m_nCuts) continue;
        if (m_nCuts == MAX_PENDING_CUTS) {
            Notify(pwh);
            continue;
        }
        m_cuts[m_nCuts++] = pwh;
    }
}

void CSdlStream::Retire(std::vector<WAVEHDR*>& done) {
    done.insert(done.end(), m_cuts.begin(), m_cuts.begin() + m_nCuts);
    m_nCuts = 0;
    while (m_pHead)
        done.push_back(PopHead());
    m_bRetired = true;
}

void SDLCALL CSdlStream::OnAudio(void* pUser, Uint8* pStream, int nLen) {
    static_cast<CSdlStream*>(pUser)->Fill(pStream, nLen);
}

void CSdlStream::Fill(Uint8* pStream, int nLen) {
    m_nLastFill.store(CSteady::now().time_since_epoch().count(), std::memory_order_relaxed);
    const DWORD nWanted = static_cast<DWORD>(nLen);
    if (m_bRetired) {
        std::memset(pStream, m_nSilence, nWanted);
        return;
    }
    DeliverCuts();
    DWORD nFilled = std::min(m_nLeadInBytes, nWanted);
    std::memset(pStream, m_nSilence, nFilled);
    m_nLeadInBytes -= nFilled;
    while (nFilled < nWanted && m_pHead) {
#ifdef TONQUIL_AUDIO_PROBE
        if (m_nHeadPlayed == 0) OnBufferStartProbe(m_pHead);
#endif
        const DWORD nLeft = PlayableBytes(m_pHead) - m_nHeadPlayed;
        const DWORD nCopy = std::min(nLeft, nWanted - nFilled);
        std::memcpy(pStream + nFilled, m_pHead->lpData + m_nHeadPlayed, nCopy);
        nFilled += nCopy;
        m_nHeadPlayed += nCopy;
        if (m_nHeadPlayed >= PlayableBytes(m_pHead)) Notify(PopHead());
    }
    std::memset(pStream + nFilled, m_nSilence, nWanted - nFilled);
}

void CSdlStream::Notify(WAVEHDR* pwh) {
    if (m_pfnCallback) m_pfnCallback(m_hwo, WOM_DONE, m_dwInstance, reinterpret_cast<DWORD_PTR>(pwh), 0);
}

void CSdlStream::DeliverCuts() {
    for (int i = 0; i < m_nCuts; ++i)
        Notify(m_cuts[i]);
    m_nCuts = 0;
}

// A buffer's whole frames; a trailing partial frame is never sent.
DWORD CSdlStream::PlayableBytes(const WAVEHDR* pwh) const {
    return pwh->dwBufferLength - pwh->dwBufferLength % m_nFrameBytes;
}

WAVEHDR* CSdlStream::PopHead() {
    WAVEHDR* pwh = m_pHead;
    m_pHead = pwh->lpNext;
    if (!m_pHead) m_pTail = nullptr;
    pwh->lpNext = nullptr;
    pwh->dwFlags = (pwh->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
    m_nHeadPlayed = 0;
    return pwh;
}
