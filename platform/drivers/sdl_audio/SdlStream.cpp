// One SDL audio device and its time line; see SdlStream.h.
#include "platform/drivers/sdl_audio/SdlStream.h"

#include "platform/audio/WaveOutRules.h"
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
// Any width but 16 bits is treated as unsigned 8-bit, so the format must have been checked before
// it gets here.
SDL_AudioFormat SdlFormat(const WAVEFORMATEX& wfx) {
    return wfx.wBitsPerSample == 16 ? AUDIO_S16LSB : AUDIO_U8;
}
} // namespace

// Silence is a byte value used with memset: unsigned 8-bit samples rest at 0x80, 16-bit ones at 0.
CSdlStream::CSdlStream(HWAVEOUT hwo, WAVEOUTCALLBACK pfnCallback, DWORD_PTR dwInstance,
                       const WAVEFORMATEX& wfx)
    : m_hwo(hwo), m_pfnCallback(pfnCallback), m_dwInstance(dwInstance), m_nFrameBytes(FrameBytes(wfx)),
      m_nSilence(wfx.wBitsPerSample == 8 ? 0x80 : 0), m_timeline(wfx, &CSdlStream::OnDone, this) {
    m_spec.freq = static_cast<int>(wfx.nSamplesPerSec);
    m_spec.format = SdlFormat(wfx);
    m_spec.channels = static_cast<Uint8>(wfx.nChannels);
    m_spec.samples = static_cast<Uint16>(DeviceBufferFrames(wfx.nSamplesPerSec));
    m_spec.callback = &CSdlStream::OnAudio;
    m_spec.userdata = const_cast<CSdlStream*>(this);
}

SDL_AudioDeviceID CSdlStream::OpenDevice(const std::string& strName) const {
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the server plays.
    return SDL_OpenAudioDevice(strName.empty() ? nullptr : strName.c_str(), 0, &m_spec, &have, 0);
}

void CSdlStream::Attach(SDL_AudioDeviceID id, unsigned nLeadInFrames) {
    m_id = id;
    m_nLeadInBytes = nLeadInFrames * m_nFrameBytes;
}

void CSdlStream::Close() {
    if (m_id) SDL_CloseAudioDevice(m_id);
}

// SDL also answers "stopped" for an id that is not open, so this means something only after
// Attach.
bool CSdlStream::IsLost() const { return SDL_GetAudioDeviceStatus(m_id) == SDL_AUDIO_STOPPED; }

// The time is atomic so that it can be read without the device lock; no other data depends on it,
// hence the relaxed order.
CSdlStream::CSteady::time_point CSdlStream::LastFill() const {
    return CSteady::time_point(CSteady::duration(m_nLastFill.load(std::memory_order_relaxed)));
}

void CSdlStream::Run() {
    const CSteady::time_point now = CSteady::now();
    // Starting counts as a fill, so the first gap is measured from here and not from the clock's
    // epoch.
    m_nLastFill.store(now.time_since_epoch().count(), std::memory_order_relaxed);
    m_servedSince = now;
    m_bRunning = true;
    // SDL takes the device lock again, from the same thread: its lock is recursive.
    SDL_PauseAudioDevice(m_id, 0);
}

void CSdlStream::Retire(std::vector<DONE_BUFFER>& done) {
    m_timeline.Retire(done);
    m_bRetired = true;
}

void SDLCALL CSdlStream::OnAudio(void* pUser, Uint8* pStream, int nLen) {
    static_cast<CSdlStream*>(pUser)->Fill(pStream, nLen);
}

void CSdlStream::OnDone(void* pContext, WAVEHDR* pwh) {
    auto* pSelf = static_cast<CSdlStream*>(pContext);
    if (pSelf->m_pfnCallback)
        pSelf->m_pfnCallback(pSelf->m_hwo, WOM_DONE, pSelf->m_dwInstance, reinterpret_cast<DWORD_PTR>(pwh),
                             0);
}

void CSdlStream::Fill(Uint8* pStream, int nLen) {
    const CSteady::time_point now = CSteady::now();
    // LastFill must be read before the new time is stored. Started at 0 ms with callbacks at 50
    // and 100, the stream turns steady at 100; a next callback at 250 comes after a 150 ms gap, so
    // the run restarts and steady is false again.
    if (now - LastFill() > STEADY_GAP) m_servedSince = now;
    m_bSteady = now - m_servedSince >= STEADY_GAP;
    m_nLastFill.store(now.time_since_epoch().count(), std::memory_order_relaxed);
    const DWORD nWanted = static_cast<DWORD>(nLen);
    if (m_bRetired) {
        std::memset(pStream, m_nSilence, nWanted);
        return;
    }
    // The lead-in may span several callbacks: with 3000 bytes left and 2048 wanted, this one is
    // all silence and the next sends 952 silent bytes, then 1096 from the time line.
    const DWORD nLeadIn = std::min(m_nLeadInBytes, nWanted);
    std::memset(pStream, m_nSilence, nLeadIn);
    m_nLeadInBytes -= nLeadIn;
    m_timeline.Render(pStream + nLeadIn, nWanted - nLeadIn);
}
