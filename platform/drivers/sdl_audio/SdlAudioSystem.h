// Which of SDL's audio outputs the driver plays through, and when SDL's audio runs.
//
// On a desktop the output is the sound server, reached through its client library.
// While that library is present, the server's default output counts as a device even
// before a server answers: SDL's audio starts only when a stream is wanted, server
// first, so a server that comes up after the keypad (a login race) or comes back after
// a restart is found by the next write. When no server answers, SDL's other outputs
// (ALSA) are tried, in SDL's own order, and a later start tries the server again; a
// fallback that lists no device is not tried again for ten seconds.
// Without the library, or when a person has chosen an SDL output of their own
// (SDL_AUDIODRIVER, kept as given), SDL's devices are counted as SDL finds them.
//
// Starting and stopping may wait on the server: only the driver's SDL thread calls
// them. The choice of output is made once, when the object is made.
#pragma once

#include <chrono>
#include <string>

class CSdlAudioSystem {
public:
    CSdlAudioSystem();

    // The server's default output is a device whether or not a server answers yet.
    bool IsServerOutput() const { return m_bServerOutput; }

    // Starts SDL's audio unless it runs. When it runs on a fallback output and no SDL
    // device is open (bAlone), it is started anew, so that the server is tried first.
    bool Start(bool bAlone);
    // Stops SDL's audio, so that none of its threads stays behind. Only with no SDL
    // device open: stopping closes every device SDL still has.
    void Stop();
    // Running on the sound server.
    bool IsOnServer() const;
    // SDL's output devices; a running output that cannot list its devices has its
    // default one.
    int CountDevices() const;
    // The name of SDL's output device nIndex, empty when there is none.
    std::string DeviceName(int nIndex) const;

private:
    using CSteady = std::chrono::steady_clock;

    bool StartSdl();

    bool m_bServerOutput{false};
    bool m_bOwnChoice{false}; // SDL_AUDIODRIVER was given
    bool m_bStarted{false};
    bool m_bFallbackBarren{false}; // the last fallback listed no device
    CSteady::time_point m_lastFallback{};
};
