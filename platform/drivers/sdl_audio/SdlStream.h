// One SDL audio device in callback mode, and the buffers it plays.
//
// Written buffers form a queue linked through WAVEHDR::lpNext; the callback, on SDL's
// audio thread, copies from its head and reports each buffer that played out with
// WOM_DONE. A reset empties the queue and hands the cut buffers to the next callback,
// which reports them, so every WOM_DONE of a playing stream comes from SDL's audio
// thread. That thread never allocates, logs or waits on anything but the device lock
// SDL already holds around the callback.
//
// The queue and the cut buffers are touched only under the device lock (CStreamLock),
// by the callback and by the driver's calls. A stream that is retired (its sound server
// went away, it sat idle, or its handle closed) hands back every buffer it still held,
// marked done, and plays silence from then on; its SDL device is closed afterwards, on
// the driver's SDL thread, since closing may wait on the server. The object outlives
// its SDL device, so a callback still running on a stuck device only ever finds it.
//
// The open and the close are made on the driver's SDL thread; the rest on the caller's
// thread or the driver's watch thread.
#pragma once

#include "platform/audio/WaveOut.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

class CSdlStream {
public:
    using CSteady = std::chrono::steady_clock;

    CSdlStream(HWAVEOUT hwo, WAVEOUTCALLBACK pfnCallback, DWORD_PTR dwInstance, const WAVEFORMATEX& wfx);
    CSdlStream(const CSdlStream&) = delete;
    CSdlStream& operator=(const CSdlStream&) = delete;

    // Opens the SDL device: the named output, or the default one for an empty name. It
    // starts paused, leading in with nLeadInFrames of silence. May wait on the server.
    bool Open(const std::string& strName, unsigned nLeadInFrames);
    // Closes the SDL device; once it returns no callback runs. May wait on the server.
    void Close();

    SDL_AudioDeviceID Id() const { return m_id; }
    // The output lost its server: SDL stopped the device and will not bring it back.
    bool IsLost() const;
    // When the callback last ran (or the stream was started).
    CSteady::time_point LastFill() const;

    // Under the device lock.
    bool IsRunning() const { return m_bRunning; }
    void Run(); // unpauses the device; the callbacks begin
    void Enqueue(WAVEHDR* pwh);
    void CutAll();
    bool HasQueued() const { return m_pHead != nullptr; }
    // Buffers queued, or cut and not yet reported.
    bool HasWork() const { return m_pHead || m_nCuts > 0; }
    // Every buffer still held, in order, each marked done, goes to done; the stream plays
    // silence from then on.
    void Retire(std::vector<WAVEHDR*>& done);
    bool IsRetired() const { return m_bRetired; }

private:
    // Cut buffers waiting for their WOM_DONE. The player has sixteen buffers, so this
    // never fills in practice; when it does the notice is sent at once instead.
    static constexpr int MAX_PENDING_CUTS = 64;

    static void SDLCALL OnAudio(void* pUser, Uint8* pStream, int nLen);
    void Fill(Uint8* pStream, int nLen);
    void Notify(WAVEHDR* pwh);
    void DeliverCuts();
    DWORD PlayableBytes(const WAVEHDR* pwh) const;
    WAVEHDR* PopHead();

    const HWAVEOUT m_hwo;
    const WAVEOUTCALLBACK m_pfnCallback;
    const DWORD_PTR m_dwInstance;
    SDL_AudioSpec m_spec{};
    const DWORD m_nFrameBytes;
    const Uint8 m_nSilence;
    SDL_AudioDeviceID m_id{0};
    std::atomic<CSteady::rep> m_nLastFill{0};

    // Under the device lock.
    bool m_bRunning{false};
    bool m_bRetired{false};
    WAVEHDR* m_pHead{nullptr};
    WAVEHDR* m_pTail{nullptr};
    DWORD m_nHeadPlayed{0}; // bytes of the head buffer already sent
    std::array<WAVEHDR*, MAX_PENDING_CUTS> m_cuts{};
    int m_nCuts{0};
    DWORD m_nLeadInBytes{0}; // silence still to send before the queue
};

// Holds a stream's device lock for a scope.
class CStreamLock {
public:
    explicit CStreamLock(const CSdlStream& stream) : m_id(stream.Id()) { SDL_LockAudioDevice(m_id); }
    ~CStreamLock() { SDL_UnlockAudioDevice(m_id); }
    CStreamLock(const CStreamLock&) = delete;
    CStreamLock& operator=(const CStreamLock&) = delete;

private:
    SDL_AudioDeviceID m_id;
};
