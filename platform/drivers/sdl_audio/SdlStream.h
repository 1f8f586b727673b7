// One SDL audio device in callback mode, and what it plays (PlayTimeline.h).
//
// The callback, on SDL's audio thread, renders the stream's time line: written buffers
// at their places, the part of cut ones that the server has not had yet, silence
// between. It reports each buffer that played out with WOM_DONE, and the cut ones at
// its next run, so every WOM_DONE of a playing stream comes from SDL's audio thread.
// That thread never allocates, logs or waits on anything but the device lock SDL
// already holds around the callback.
//
// A stream exists before its SDL device does: buffers written while the device is
// being opened wait on its time line and play once it runs, so a tone written at once
// after the open was asked for is not lost. The SDL device is opened on the driver's
// SDL thread (OpenDevice reads only what the constructor set, so the caller's thread may
// queue on the stream meanwhile) and handed to the stream under the driver's lock.
//
// Once it has a device, the time line is touched only under the device lock
// (CStreamLock), by the callback and by the driver's calls. A stream that is retired (its
// sound server went away, it sat idle, or its handle closed) hands back every buffer it
// still held, marked done, and plays silence from then on; its SDL device is closed
// afterwards, on the driver's SDL thread, since closing may wait on the server. The
// object outlives its SDL device, so a callback still running on a stuck device only
// ever finds it.
#pragma once

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/PlayTimeline.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

class CSdlStream {
public:
    using CSteady = std::chrono::steady_clock;

    // Callbacks no further apart than this, for at least as long, are a server that
    // serves the stream; until then the stream is starting.
    static constexpr auto STEADY_GAP = std::chrono::milliseconds(100);

    CSdlStream(HWAVEOUT hwo, WAVEOUTCALLBACK pfnCallback, DWORD_PTR dwInstance, const WAVEFORMATEX& wfx);
    CSdlStream(const CSdlStream&) = delete;
    CSdlStream& operator=(const CSdlStream&) = delete;

    // Opens an SDL device for the stream, paused: the named output, or the default one
    // for an empty name; 0 when it cannot. May wait on the server.
    SDL_AudioDeviceID OpenDevice(const std::string& strName) const;
    // The stream plays on the device OpenDevice gave, leading in with nLeadInFrames of
    // silence. Under the driver's lock, before the device runs.
    void Attach(SDL_AudioDeviceID id, unsigned nLeadInFrames);
    // Closes the SDL device; once it returns no callback runs. May wait on the server.
    void Close();

    SDL_AudioDeviceID Id() const { return m_id; }
    // The output lost its server: SDL stopped the device and will not bring it back.
    bool IsLost() const;
    // When the callback last ran (or the stream was started).
    CSteady::time_point LastFill() const;

    // Under the device lock.
    bool IsRunning() const { return m_bRunning; }
    // The server has been asking for sound regularly.
    bool IsSteady() const { return m_bSteady; }
    void Run(); // unpauses the device; the callbacks begin
    void Enqueue(WAVEHDR* pwh, CSteady::time_point now) { m_timeline.Enqueue(pwh, now); }
    void CutAll(CSteady::time_point now) { m_timeline.CutAll(now); }
    bool HasQueued() const { return m_timeline.HasQueued(); }
    bool HasWork() const { return m_timeline.HasWork(); }
    // Every buffer still held, in order, each marked done, goes to done; the stream plays
    // silence from then on.
    void Retire(std::vector<DONE_BUFFER>& done);

private:
    static void SDLCALL OnAudio(void* pUser, Uint8* pStream, int nLen);
    static void OnDone(void* pContext, WAVEHDR* pwh);
    void Fill(Uint8* pStream, int nLen);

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
    bool m_bSteady{false};
    CSteady::time_point m_servedSince{}; // the start of the current run of callbacks
    CPlayTimeline m_timeline;
    DWORD m_nLeadInBytes{0}; // silence still to send before the time line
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
