// Recording what the private sound server plays: parec on the null sink's monitor
// (TONQUIL_SINK_MONITOR, set by scripts/with-sound-server), writing raw 16-bit mono
// samples at 44200 Hz to a file. Started and stopped by its PID.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class CCapture {
public:
    // True once the server lists the new reader and its silence has reached strPath.
    bool Start(const std::string& strPath);
    void Stop();
    ~CCapture() { Stop(); }

private:
    pid_t m_pid{-1};
};

// What a shell command prints on standard output (the tests run pactl and sox).
std::string CommandOutput(const std::string& strCommand);

// The little-endian 16-bit samples of a raw capture.
std::vector<short> ReadSamples(const std::string& strPath);
