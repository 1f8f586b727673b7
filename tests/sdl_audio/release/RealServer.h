// What the SDL driver's tests against a real sound server share: waiting for a
// condition, SDL's audio threads, buffers that can be found again in a capture, a count
// of WOM_DONE, and the private server's process (scripts/with-sound-server).
#pragma once

#include "platform/audio/WaveOut.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace real_server {

using CSteady = std::chrono::steady_clock;

constexpr DWORD RATE = 44200;
constexpr WAVEFORMATEX FORMAT{WAVE_FORMAT_PCM, 1, RATE, RATE * 2, 2, 16, 0};

template <typename PRED> bool WaitFor(PRED pred, CSteady::duration deadline) {
    const CSteady::time_point end = CSteady::now() + deadline;
    while (!pred()) {
        if (CSteady::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Threads of SDL's audio output: SDL names each after its device.
inline int CountAudioThreads() {
    int nThreads = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string strName;
        std::getline(comm, strName);
        if (strName.rfind("SDLAudioP", 0) == 0) ++nThreads;
    }
    return nThreads;
}

// A tone that never repeats a run of samples within its length, so one match places
// it; nSeed makes tones that differ from each other.
inline std::vector<short> Pattern(int nSamples, int nSeed = 0) {
    std::vector<short> samples(static_cast<std::size_t>(nSamples));
    for (int i = 0; i < nSamples; ++i)
        samples[static_cast<std::size_t>(i)] =
            static_cast<short>(8000 * std::sin(0.05 * (i + nSeed) + 1e-5 * i * i) + 1);
    return samples;
}

inline WAVEHDR Header(std::vector<short>& samples) {
    WAVEHDR hdr{};
    hdr.lpData = reinterpret_cast<char*>(samples.data());
    hdr.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
    return hdr;
}

// The WAVEOUTCALLBACK for an std::atomic<int> given as the instance value.
inline void CountDone(HWAVEOUT, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR, DWORD_PTR) {
    if (uMsg == WOM_DONE) reinterpret_cast<std::atomic<int>*>(dwInstance)->fetch_add(1);
}

// The private sound server's process; 0 when it is not known.
inline pid_t ServerPid() {
    const char* pszPid = std::getenv("TONQUIL_SOUND_SERVER_PID");
    return pszPid ? static_cast<pid_t>(std::atol(pszPid)) : 0;
}

// Stops the server for a scope (a hung server), and lets it go on again at the end
// of it, whatever the test did.
class CStoppedServer {
public:
    explicit CStoppedServer(pid_t pid) : m_pid(pid) { m_bStopped = m_pid > 0 && kill(m_pid, SIGSTOP) == 0; }
    ~CStoppedServer() { Resume(); }
    CStoppedServer(const CStoppedServer&) = delete;
    CStoppedServer& operator=(const CStoppedServer&) = delete;

    bool IsStopped() const { return m_bStopped; }
    void Resume() {
        if (m_bStopped) kill(m_pid, SIGCONT);
        m_bStopped = false;
    }

private:
    pid_t m_pid;
    bool m_bStopped{false};
};

} // namespace real_server
