// The SDL audio driver's handles and its own two threads; see SdlAudioService.h.
#include "platform/drivers/sdl_audio/SdlAudioService.h"

#include "platform/audio/WaveOutRules.h"
#include "platform/drivers/sdl_audio/ResourceShortage.h"
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr const char* SILENT_NOTICE =
    "tonquil: the sound server does not answer; tones are silent until it does\n";
constexpr const char* NO_DEVICE_NOTICE = "tonquil: no sound output device found; tones are silent\n";
} // namespace

// ---- The caller's side -------------------------------------------------------------

void CSdlAudioService::Shutdown() {
    CLock lock(m_mutex);
    if (!m_sdlThread.joinable()) return;
    // An SDL thread caught in the server is not waited for at all, nor one that has to
    // close a stream the server is not serving yet: SDL closes it only once the server
    // asks it for sound again, which may be seconds away.
    const bool bNoWait = m_bWaitedOut || HasUnservedStream();
    m_bQuit = true;
    m_cvSdl.notify_one();
    m_cvWatch.notify_one();
    const bool bFinished =
        bNoWait ? m_bSdlFinished
                : m_cvDone.wait_until(lock, CSteady::now() + SERVER_WAIT, [this] { return m_bSdlFinished; });
    lock.unlock();
    // The watch thread never waits on the server.
    m_watchThread.join();
    if (bFinished)
        m_sdlThread.join();
    else
        m_sdlThread.detach(); // it holds this object for as long as it runs
}

// A stream with an SDL device that the server has not served yet.
bool CSdlAudioService::IsUnserved(const CSdlStream& stream) {
    if (stream.Id() == 0) return false; // no SDL device to close
    CStreamLock queue(stream);
    return !stream.IsSteady();
}

// The SDL thread has, or is about to have, an SDL device to close that the server has
// not served yet.
bool CSdlAudioService::HasUnservedStream() {
    if (m_bClosingUnserved) return true;
    for (auto& [nHandle, pDevice] : m_devices) {
        if (pDevice->pOpening && !pDevice->bWantStream) return true; // being opened now
        if (pDevice->pStream && IsUnserved(*pDevice->pStream)) return true;
    }
    return std::any_of(m_retired.begin(), m_retired.end(),
                       [](const std::unique_ptr<CSdlStream>& pStream) { return IsUnserved(*pStream); });
}

UINT CSdlAudioService::CountDevices() {
    CLock lock(m_mutex);
    StartThreads();
    return static_cast<UINT>(KnownDeviceCount(lock));
}

MMRESULT CSdlAudioService::Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX& wfx,
                                WAVEOUTCALLBACK pfnCallback, DWORD_PTR dwInstance) {
    CLock lock(m_mutex);
    StartThreads();
    const int nDevs = KnownDeviceCount(lock);
    if (static_cast<int>(uDeviceID) >= nDevs) return nDevs == 0 ? MMSYSERR_NODRIVER : MMSYSERR_BADDEVICEID;

    auto pDevice = std::make_unique<DEVICE>();
    DEVICE& device = *pDevice;
    device.hwo = reinterpret_cast<HWAVEOUT>(m_nNextHandle++);
    device.uDeviceID = uDeviceID;
    device.wfx = wfx;
    device.pfnCallback = pfnCallback;
    device.dwInstance = dwInstance;
    device.lastActivity = CSteady::now();
    m_devices.emplace(reinterpret_cast<std::uintptr_t>(device.hwo), std::move(pDevice));
    // The stream starts as the handle opens, so that the server has it going before the
    // first tone. Where the server's default output is a device, the handle opens without
    // waiting for it; another output is asked whether it opens at all.
    AskStream(device);
    if (!m_system->IsServerOutput() &&
        (!WaitForService(lock, [&device] { return !device.pOpening; }) || !device.pStream)) {
        if (device.pOpening) RetireOpening(device);
        Deliver(device);
        m_devices.erase(reinterpret_cast<std::uintptr_t>(device.hwo));
        return MMSYSERR_ERROR;
    }
    *phwo = device.hwo;
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlAudioService::PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CLock lock(m_mutex);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    if (!pDevice->pStream) return PrepareFlags(pwh, cbwh);
    CStreamLock queue(*pDevice->pStream);
    return PrepareFlags(pwh, cbwh);
}

MMRESULT CSdlAudioService::Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CLock lock(m_mutex);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    DEVICE& device = *pDevice;
    if (device.pStream) {
        CStreamLock queue(*device.pStream);
        if (MMRESULT result = CheckWrite(pwh, cbwh); result != MMSYSERR_NOERROR) return result;
        if (!device.pStream->IsLost()) {
            Play(device, pwh);
            return MMSYSERR_NOERROR;
        }
    } else if (MMRESULT result = CheckWrite(pwh, cbwh); result != MMSYSERR_NOERROR) {
        return result;
    }
    // A stream that lost its server gives way to a fresh one; a released stream opens
    // again, and the buffer waits on it, so it plays whole.
    if (device.pStream) Retire(device);
    AskStream(device).Enqueue(pwh, CSteady::now());
    device.lastActivity = CSteady::now();
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlAudioService::Reset(HWAVEOUT hwo) {
    CLock lock(m_mutex);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    if (pDevice->pOpening) pDevice->pOpening->CutAll(CSteady::now());
    // Without a stream nothing else is queued.
    if (!pDevice->pStream) return MMSYSERR_NOERROR;
    {
        CStreamLock queue(*pDevice->pStream);
        pDevice->pStream->CutAll(CSteady::now());
    }
    pDevice->lastActivity = CSteady::now();
    m_cvWatch.notify_one();
    return MMSYSERR_NOERROR;
}

MMRESULT CSdlAudioService::UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh) {
    CLock lock(m_mutex);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    if (!pDevice->pStream) return UnprepareFlags(pwh, cbwh);
    CStreamLock queue(*pDevice->pStream);
    return UnprepareFlags(pwh, cbwh);
}

MMRESULT CSdlAudioService::Close(HWAVEOUT hwo) {
    CLock lock(m_mutex);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice) return MMSYSERR_INVALHANDLE;
    if (pDevice->pOpening && pDevice->pOpening->HasQueued()) return WAVERR_STILLPLAYING;
    if (pDevice->pStream) {
        CStreamLock queue(*pDevice->pStream);
        if (pDevice->pStream->HasQueued()) return WAVERR_STILLPLAYING;
    }
    if (pDevice->pOpening) RetireOpening(*pDevice);
    if (pDevice->pStream) Retire(*pDevice);
    // Every buffer written gets its WOM_DONE before the handle is gone.
    Deliver(*pDevice);
    m_devices.erase(reinterpret_cast<std::uintptr_t>(hwo));
    return MMSYSERR_NOERROR;
}

// The threads start with the first call that needs them, and with them the choice of
// SDL output (which loads the server's client library).
void CSdlAudioService::StartThreads() {
    if (m_sdlThread.joinable() || m_bQuit) return;
    m_system.emplace();
    m_sdlThread = std::thread([pSelf = shared_from_this()] { pSelf->RunSdl(); });
    m_watchThread = std::thread([pSelf = shared_from_this()] { pSelf->RunWatch(); });
}

CSdlAudioService::DEVICE* CSdlAudioService::Find(HWAVEOUT hwo) {
    auto it = m_devices.find(reinterpret_cast<std::uintptr_t>(hwo));
    return it == m_devices.end() ? nullptr : it->second.get();
}

// The devices there are: the server's default output at least, where it counts;
// otherwise as SDL lists them, asked of the SDL thread.
int CSdlAudioService::KnownDeviceCount(CLock& lock) {
    if (m_system->IsServerOutput()) return std::max(1, m_nSdlDevices);
    m_bCountWanted = true;
    m_cvSdl.notify_one();
    WaitForService(lock, [this] { return !m_bCountWanted; });
    if (m_nSdlDevices == 0 && !m_bToldSilent) {
        m_bToldSilent = true;
        std::fputs(NO_DEVICE_NOTICE, stderr);
    }
    return m_nSdlDevices;
}

// Waits until the SDL thread has done what isDone tells, for at most SERVER_WAIT, and
// not at all while an earlier wait is still outstanding. True when it was done. A slow
// answer is not yet a server that does not answer: the watch thread tells that.
template <typename DONE> bool CSdlAudioService::WaitForService(CLock& lock, DONE isDone) {
    if (isDone()) return true;
    if (m_bWaitedOut) return false;
    if (m_cvDone.wait_until(lock, CSteady::now() + SERVER_WAIT, isDone)) return true;
    m_bWaitedOut = true;
    return false;
}

// The stream whose SDL device is being opened for the device, asked of the SDL thread
// unless it is already.
CSdlStream& CSdlAudioService::AskStream(DEVICE& device) {
    if (!device.pOpening) {
        device.pOpening =
            std::make_unique<CSdlStream>(device.hwo, device.pfnCallback, device.dwInstance, device.wfx);
        device.bWantStream = true;
        device.openAsked = CSteady::now();
        m_cvSdl.notify_one();
        m_cvWatch.notify_one(); // its START_LIMIT runs from now
    }
    return *device.pOpening;
}

// Queues the buffer on the device's stream and lets the stream run. Under the stream's
// device lock.
void CSdlAudioService::Play(DEVICE& device, WAVEHDR* pwh) {
    device.pStream->Enqueue(pwh, CSteady::now());
    if (!device.pStream->IsRunning()) device.pStream->Run();
    device.lastActivity = CSteady::now();
    m_cvWatch.notify_one();
}

// The device's stream hands back its buffers and goes to the SDL thread to close.
void CSdlAudioService::Retire(DEVICE& device) {
    {
        CStreamLock queue(*device.pStream);
        device.pStream->Retire(device.unreported);
    }
    m_retired.push_back(std::move(device.pStream));
    m_cvSdl.notify_one();
    m_cvWatch.notify_one();
}

// The stream still being opened hands back its buffers; it goes to the SDL thread to
// close once its open returns.
void CSdlAudioService::RetireOpening(DEVICE& device) {
    device.pOpening->Retire(device.unreported);
    device.bWantStream = false;
    m_retired.push_back(std::move(device.pOpening));
    m_cvSdl.notify_one();
    m_cvWatch.notify_one();
}

// WOM_DONE for the buffers that were done without a stream to report them; the ones
// that were never played say so.
void CSdlAudioService::Deliver(DEVICE& device) {
    for (const DONE_BUFFER& done : device.unreported) {
        if (device.pfnCallback)
            device.pfnCallback(device.hwo, WOM_DONE, device.dwInstance, reinterpret_cast<DWORD_PTR>(done.pwh),
                               done.bDropped ? WOM_DONE_DROPPED : 0);
    }
    device.unreported.clear();
}

// Once. A process at its descriptor or address-space limit cannot reach a server that
// is there: the notice names the shortage, not the server.
void CSdlAudioService::TellSilent() {
    if (m_bToldSilent) return;
    m_bToldSilent = true;
    if (const char* pszShortage = ResourceShortage())
        std::fprintf(stderr, "tonquil: cannot reach the sound server: %s; tones are silent\n", pszShortage);
    else
        std::fputs(SILENT_NOTICE, stderr);
}

// ---- The watch thread --------------------------------------------------------------

void CSdlAudioService::RunWatch() {
    CLock lock(m_mutex);
    while (!m_bQuit) {
        ReportUnreported();
        const CSteady::time_point now = CSteady::now();
        RetireFailed(now);
        RetireIdle(now);
        ReportUnreported();
        SleepUntilNeeded(lock);
    }
    // SDL keeps per-thread state (its error text) that it frees only when told.
    SDL_TLSCleanup();
}

void CSdlAudioService::ReportUnreported() {
    for (auto& [nHandle, pDevice] : m_devices)
        Deliver(*pDevice);
}

// Streams whose SDL device does not open in time, whose server went away, or whose
// server does not serve them (hung): their buffers are reported done, their SDL devices
// closed.
void CSdlAudioService::RetireFailed(CSteady::time_point now) {
    for (auto& [nHandle, pDevice] : m_devices) {
        if (pDevice->pOpening && now - pDevice->openAsked > START_LIMIT) {
            RetireOpening(*pDevice);
            TellSilent();
        }
        if (pDevice->pStream && HasFailed(*pDevice->pStream, now)) {
            Retire(*pDevice);
            TellSilent();
        }
    }
}

// A served stream that has gone STALL_LIMIT without a callback while it has buffers to
// play, and a stream not served within START_LIMIT of its start, are not served.
bool CSdlAudioService::HasFailed(CSdlStream& stream, CSteady::time_point now) {
    if (stream.IsLost()) return true;
    CStreamLock queue(stream);
    if (!stream.IsRunning()) return false;
    if (stream.IsSteady()) return stream.HasWork() && now - stream.LastFill() > STALL_LIMIT;
    return now - stream.LastFill() > START_LIMIT;
}

void CSdlAudioService::RetireIdle(CSteady::time_point now) {
    for (auto& [nHandle, pDevice] : m_devices) {
        if (!pDevice->pStream || now - pDevice->lastActivity < IDLE_RELEASE) continue;
        bool bIdle = false;
        {
            // A stream not served yet is left to the start limit: closing it would wait
            // on the server.
            CStreamLock queue(*pDevice->pStream);
            bIdle = !pDevice->pStream->HasWork() && pDevice->pStream->IsSteady();
        }
        if (bIdle) Retire(*pDevice);
    }
}

// ---- The SDL thread ----------------------------------------------------------------

void CSdlAudioService::RunSdl() {
    CLock lock(m_mutex);
    for (;;) {
        // On the way out every stream goes.
        if (m_bQuit) {
            for (auto& [nHandle, pDevice] : m_devices) {
                if (pDevice->pOpening) RetireOpening(*pDevice);
                if (pDevice->pStream) Retire(*pDevice);
            }
        }
        if (CloseRetired(lock)) continue;
        if (m_bQuit) break;
        if (OpenWanted(lock)) continue;
        if (CountWanted(lock)) continue;
        m_cvSdl.wait(lock);
    }
    // Every SDL device is closed by now, so stopping SDL's audio closes nothing of ours.
    lock.unlock();
    m_system->Stop();
    SDL_TLSCleanup();
    lock.lock();
    m_bSdlFinished = true;
    m_cvDone.notify_all();
}

// Closes one retired SDL device, with m_mutex released; the stream object is kept until
// the close returns, so a callback of a stuck device still finds it.
bool CSdlAudioService::CloseRetired(CLock& lock) {
    if (m_retired.empty()) return false;
    std::unique_ptr<CSdlStream> pStream = std::move(m_retired.back());
    m_retired.pop_back();
    m_bClosingUnserved = IsUnserved(*pStream);
    lock.unlock();
    pStream->Close();
    lock.lock();
    m_bClosingUnserved = false;
    EndWait();
    return true;
}

// Opens the SDL device of one stream that asks for one, with m_mutex released. The
// stream object stays where the caller's side keeps it (the device, or the retired once
// its handle closed or it waited too long), so the caller's thread may queue on it
// meanwhile.
bool CSdlAudioService::OpenWanted(CLock& lock) {
    auto it = std::find_if(m_devices.begin(), m_devices.end(),
                           [](const auto& entry) { return entry.second->bWantStream; });
    if (it == m_devices.end()) return false;
    DEVICE& wanted = *it->second;
    wanted.bWantStream = false;
    CSdlStream* pStream = wanted.pOpening.get();
    const HWAVEOUT hwo = wanted.hwo;
    const UINT uDeviceID = wanted.uDeviceID;
    const unsigned nLeadInFrames = LeadInFrames(wanted.wfx.nSamplesPerSec);
    const bool bAlone = HasNoStream();
    lock.unlock();

    SDL_AudioDeviceID id = 0;
    if (m_system->Start(bAlone)) {
        // Device n above 0 is SDL's output device n; device 0 the default output.
        const std::string strName =
            uDeviceID == 0 ? std::string() : m_system->DeviceName(static_cast<int>(uDeviceID));
        id = pStream->OpenDevice(strName);
    }
    const int nSdlDevices = m_system->CountDevices();
    // With nothing open, SDL's audio is not left running for nothing.
    if (id == 0 && bAlone) m_system->Stop();

    lock.lock();
    EndWait();
    m_nSdlDevices = nSdlDevices;
    TakeOpened(pStream, id, hwo, nLeadInFrames);
    return true;
}

// The open of pStream's SDL device returned id (0: it did not open). Its device plays it
// at once; a stream retired meanwhile keeps the SDL device only to close it.
void CSdlAudioService::TakeOpened(CSdlStream* pStream, SDL_AudioDeviceID id, HWAVEOUT hwo,
                                  unsigned nLeadInFrames) {
    if (id != 0) pStream->Attach(id, nLeadInFrames);
    DEVICE* pDevice = Find(hwo);
    if (!pDevice || pDevice->pOpening.get() != pStream) return;
    if (id == 0) {
        RetireOpening(*pDevice);
        TellSilent();
        return;
    }
    pDevice->pStream = std::move(pDevice->pOpening);
    {
        CStreamLock queue(*pDevice->pStream);
        pDevice->pStream->Run();
    }
    pDevice->lastActivity = CSteady::now();
    m_cvWatch.notify_one(); // its start and its idle release are due from now
}

// Counts SDL's devices, with m_mutex released. With none and nothing open, SDL's audio
// is stopped again (its device watcher would otherwise wake every second); the next
// count starts it anew.
bool CSdlAudioService::CountWanted(CLock& lock) {
    if (!m_bCountWanted) return false;
    const bool bAlone = HasNoStream();
    lock.unlock();
    const int nSdlDevices = m_system->Start(bAlone) ? m_system->CountDevices() : 0;
    if (nSdlDevices == 0 && bAlone) m_system->Stop();
    lock.lock();
    EndWait();
    m_nSdlDevices = nSdlDevices;
    m_bCountWanted = false;
    return true;
}

bool CSdlAudioService::HasNoStream() const {
    return m_retired.empty() && std::none_of(m_devices.begin(), m_devices.end(), [](const auto& entry) {
               return entry.second->pStream != nullptr || entry.second->pOpening != nullptr;
           });
}

// Sleeps until there is something to do: at once when asked, every STALL_CHECK while a
// stream has work, at the next idle release, and otherwise for as long as it takes.
void CSdlAudioService::SleepUntilNeeded(CLock& lock) {
    std::optional<CSteady::time_point> wake;
    const auto wakeBy = [&wake](CSteady::time_point due) {
        if (!wake || due < *wake) wake = due;
    };
    for (auto& [nHandle, pDevice] : m_devices) {
        if (pDevice->pOpening) wakeBy(pDevice->openAsked + START_LIMIT + STALL_CHECK);
        if (!pDevice->pStream) continue;
        bool bWork = false;
        bool bSteady = false;
        {
            CStreamLock queue(*pDevice->pStream);
            bWork = pDevice->pStream->HasWork();
            bSteady = pDevice->pStream->IsSteady();
        }
        if (bWork || !bSteady)
            wakeBy(CSteady::now() + STALL_CHECK);
        else
            wakeBy(pDevice->lastActivity + IDLE_RELEASE);
    }
    if (wake)
        m_cvWatch.wait_until(lock, *wake);
    else
        m_cvWatch.wait(lock);
}

// The SDL thread is back from a call that may wait on the server: callers may wait
// on it again, and those waiting learn what came of their request.
void CSdlAudioService::EndWait() {
    m_bWaitedOut = false;
    m_cvDone.notify_all();
}
