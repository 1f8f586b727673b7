/*
 * Records by running parec as a child that writes raw samples to a file, which ReadSamples later
 * turns into numbers. Start blocks until the recording is live, so that a tone played afterwards
 * is not missed. Stop ends the child and reaps it; call it before reading the file, so that
 * nothing is still being written.
 */
#include "tests/support/SinkCapture.h"

#include "platform/resource/ByteReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
// 44200 samples a second at 2 bytes each, times 0.05 s, is 4420 bytes.
constexpr std::uintmax_t READY_BYTES = 4420; // 50 ms of the monitor's silence
constexpr int READY_TRIES = 500;             // 10 ms apart
constexpr useconds_t READY_POLL_US = 10000;

int CountLines(const std::string& str) { return static_cast<int>(std::count(str.begin(), str.end(), '\n')); }
} // namespace

std::string CommandOutput(const std::string& strCommand) {
    std::string strOut;
    if (std::FILE* pPipe = popen(strCommand.c_str(), "r")) {
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pPipe))
            strOut.append(buf, n);
        pclose(pPipe);
    }
    return strOut;
}

bool CCapture::Start(const std::string& strPath) {
    const char* pszMonitor = std::getenv("TONQUIL_SINK_MONITOR");
    if (!pszMonitor) return false;
    // Counted before parec starts, so readers already on the server are not taken for ours.
    const int nBefore = CountLines(CommandOutput("pactl list short source-outputs"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string strDevice = std::string("--device=") + pszMonitor;
    const char* argv[] = {"parec",           "--raw",        "--format=s16le",
                          "--rate=44200",    "--channels=1", "--latency-msec=5",
                          strDevice.c_str(), nullptr};
    const int nError = posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) return false;
    // Recording once the server lists one more reader and its silence reaches the file.
    for (int i = 0; i < READY_TRIES; ++i) {
        std::error_code error;
        if (CountLines(CommandOutput("pactl list short source-outputs")) > nBefore &&
            std::filesystem::file_size(strPath, error) >= READY_BYTES)
            return true;
        usleep(READY_POLL_US);
    }
    // After 500 waits of 10 ms, at least 5 seconds, parec may still be running; m_pid keeps its id
    // for Stop or the destructor.
    return false;
}

void CCapture::Stop() {
    // Makes a second Stop, or one with nothing started, harmless: kill with -1 would signal every
    // process we may signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::vector<short> ReadSamples(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CByteReader reader(bytes);
    // Two bytes make a sample, and an odd last byte is dropped: 5 bytes give 2 samples.
    std::vector<short> samples(bytes.size() / 2);
    for (short& sample : samples)
        sample = reader.Short();
    return samples;
}
