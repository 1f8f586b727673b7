// Running the built tonquil-render as a user would: arguments as given (no shell), a
// standard input that is a pipe or a file, a standard output that is a pipe or a
// terminal, and both output streams collected.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct RENDER_RUN {
    std::vector<std::string> args{};
    std::string strStdin{};                 // written into a pipe, unless stdinFile is set
    std::filesystem::path stdinFile{};      // a file to read standard input from
    bool bTerminal{false};                  // standard output is a terminal (raw mode)
    bool bAsNobody{false};                  // run as the user nobody (setpriv)
    std::vector<std::string> environment{}; // NAME=VALUE set for the run
    std::filesystem::path program{};        // another program instead of tonquil-render
};

struct RENDER_RESULT {
    int nStatus{-1}; // exit status, or -1 when ended by a signal
    int nSignal{0};
    std::string strOut;
    std::string strErr;
};

std::filesystem::path RenderProgram();
RENDER_RESULT RunRender(const RENDER_RUN& run);
// Starts tonquil-render with no output collected (it goes to outFile), for a test that
// acts on the running process; its id.
int StartRender(const std::vector<std::string>& args, const std::filesystem::path& outFile);
// Waits for a process StartRender started.
RENDER_RESULT WaitRender(int nPid);

// The bytes of a file.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& strBytes);
// A 64-bit FNV-1a digest: enough to tell one output from another.
std::uint64_t Digest(const std::string& strBytes);
