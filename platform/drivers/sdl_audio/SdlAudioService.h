// The SDL audio driver's handles, their streams, and the driver's own two threads.
//
// A handle is a serial number, never reused, so a closed handle finds nothing and every
// call on it fails without effect. Behind each open handle is at most one stream, an
// SDL device (SdlStream.h), asked for when the handle opens or when a write finds none.
// A stream whose SDL device is still being opened already takes writes and resets: they
// play once it runs, so a tone is not lost to a slow open.
//
// Whatever may wait on the sound server (starting SDL's audio, opening and closing an
// SDL device) runs on the driver's SDL thread. The caller's thread never waits on it
// for more than SERVER_WAIT, and only to open a handle; while an earlier answer is
// still outstanding it does not wait at all. The watch thread never calls into SDL
// beyond a device lock, so it keeps going while the SDL thread is caught in a hung
// server: it reports buffers done and retires streams. So an absent, late, hung or
// restarted server costs silence, never a frozen window:
//   - a stream whose SDL device does not open, or not within START_LIMIT, plays
//     nothing: its buffers are done, and their WOM_DONE comes from the watch thread;
//   - a server is slow to serve a new stream (an idle or suspended sink has played
//     ahead, a device wakes): a stream is given START_LIMIT to be served, and what was
//     written meanwhile plays late but whole (PlayTimeline.h);
//   - a stream the server served and then stops asking for sound while buffers are
//     queued (a hung server), or whose server went away, is retired: its buffers are
//     reported done and its SDL device is closed on the SDL thread; the next write
//     opens a fresh one;
//   - closing a handle retires its stream and returns; the SDL device closes later;
//   - at the end the driver waits for its threads at most SERVER_WAIT and otherwise
//     leaves the SDL thread behind, holding what it still uses.
// Only then does the driver say, once, that the server does not answer.
//
// An idle keypad costs no processor time: a served stream left without a write or a
// reset for IDLE_RELEASE, with nothing left to play, is retired too (an open SDL device
// runs its audio thread every buffer, playing silence), and both threads sleep until
// something is asked of them.
//
// Locks: m_mutex guards everything below and is never held across a call that may wait
// on the server; a stream's device lock is taken after it, never before.
#pragma once

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlAudioSystem.h"
#include "platform/drivers/sdl_audio/SdlStream.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class CSdlAudioService : public std::enable_shared_from_this<CSdlAudioService> {
public:
    using CSteady = std::chrono::steady_clock;

    // The longest the caller's thread waits on the SDL thread.
    static constexpr auto SERVER_WAIT = std::chrono::milliseconds(250);
    // Longer than the gaps of a replay and of steady tapping, so a reopen only ever
    // meets the first key after a pause.
    static constexpr auto IDLE_RELEASE = std::chrono::seconds(1);
    // How long a served stream with buffers queued may go without a callback before its
    // server is taken for hung, and how often that is looked at.
    static constexpr auto STALL_LIMIT = std::chrono::milliseconds(250);
    static constexpr auto STALL_CHECK = std::chrono::milliseconds(50);
    // How long a new stream may wait to be opened and then to be served: PulseAudio's
    // null sink, resumed or idle, may first play out up to 2 s it rendered ahead.
    static constexpr auto START_LIMIT = std::chrono::seconds(3);

    static std::shared_ptr<CSdlAudioService> Make() { return std::make_shared<CSdlAudioService>(); }
    CSdlAudioService() = default;
    CSdlAudioService(const CSdlAudioService&) = delete;
    CSdlAudioService& operator=(const CSdlAudioService&) = delete;
    // The owner's last call: ends both threads, or leaves the SDL thread behind after
    // SERVER_WAIT.
    void Shutdown();

    UINT CountDevices();
    // The format was checked by the caller.
    MMRESULT Open(LPHWAVEOUT phwo, UINT uDeviceID, const WAVEFORMATEX& wfx, WAVEOUTCALLBACK pfnCallback,
                  DWORD_PTR dwInstance);
    MMRESULT PrepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
    MMRESULT Write(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
    MMRESULT Reset(HWAVEOUT hwo);
    MMRESULT UnprepareHeader(HWAVEOUT hwo, LPWAVEHDR pwh, UINT cbwh);
    MMRESULT Close(HWAVEOUT hwo);

private:
    struct DEVICE {
        HWAVEOUT hwo{nullptr};
        UINT uDeviceID{0};
        WAVEFORMATEX wfx{};
        WAVEOUTCALLBACK pfnCallback{nullptr};
        DWORD_PTR dwInstance{0};
        std::unique_ptr<CSdlStream> pStream;  // the stream on its SDL device, when there is one
        std::unique_ptr<CSdlStream> pOpening; // the stream whose SDL device is being opened
        bool bWantStream{false};              // pOpening asked of the SDL thread, not yet tried
        CSteady::time_point openAsked{};      // when pOpening was asked for
        std::vector<DONE_BUFFER> unreported;  // done without a stream; WOM_DONE still to come
        CSteady::time_point lastActivity{};   // the last open, write or reset
    };
    using CLock = std::unique_lock<std::mutex>;

    // The caller's side.
    void StartThreads();
    bool HasUnservedStream();
    static bool IsUnserved(const CSdlStream& stream);
    DEVICE* Find(HWAVEOUT hwo);
    int KnownDeviceCount(CLock& lock);
    template <typename DONE> bool WaitForService(CLock& lock, DONE isDone);
    CSdlStream& AskStream(DEVICE& device);
    void Play(DEVICE& device, WAVEHDR* pwh);
    void Retire(DEVICE& device);
    void RetireOpening(DEVICE& device);
    void Deliver(DEVICE& device);
    void TellSilent();

    // The watch thread.
    void RunWatch();
    void ReportUnreported();
    void RetireFailed(CSteady::time_point now);
    bool HasFailed(CSdlStream& stream, CSteady::time_point now);
    void RetireIdle(CSteady::time_point now);
    void SleepUntilNeeded(CLock& lock);

    // The SDL thread.
    void RunSdl();
    bool CloseRetired(CLock& lock);
    bool OpenWanted(CLock& lock);
    void TakeOpened(CSdlStream* pStream, SDL_AudioDeviceID id, HWAVEOUT hwo, unsigned nLeadInFrames);
    bool CountWanted(CLock& lock);
    bool HasNoStream() const;
    void EndWait();

    std::mutex m_mutex;
    std::condition_variable m_cvSdl;   // the SDL thread waits here
    std::condition_variable m_cvWatch; // the watch thread waits here
    std::condition_variable m_cvDone;  // callers wait here
    std::optional<CSdlAudioSystem> m_system;
    std::thread m_sdlThread;
    std::thread m_watchThread;
    std::unordered_map<std::uintptr_t, std::unique_ptr<DEVICE>> m_devices;
    std::vector<std::unique_ptr<CSdlStream>> m_retired; // SDL devices still to close
    std::uintptr_t m_nNextHandle{1};
    int m_nSdlDevices{0};
    bool m_bCountWanted{false};
    bool m_bWaitedOut{false};       // a caller stopped waiting; the SDL thread is not back yet
    bool m_bClosingUnserved{false}; // the SDL thread closes a stream the server did not serve
    bool m_bQuit{false};
    bool m_bSdlFinished{false};
    bool m_bToldSilent{false};
};
