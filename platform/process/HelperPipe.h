// A helper program fed through a pipe: started by name from the running program's own
// helper folder (never through PATH, the current directory or a shell), with the pipe as
// its standard input and our standard output and error as its own. What is written goes
// to the helper; Finish closes the pipe and waits for the helper to end.
#pragma once

#include "platform/file/ByteSink.h"

#include <string>
#include <vector>

class CHelperPipe final : public CByteSink {
public:
    CHelperPipe() = default;
    // Closes the pipe and waits for a helper that is still running.
    ~CHelperPipe() override;
    CHelperPipe(const CHelperPipe&) = delete;
    CHelperPipe& operator=(const CHelperPipe&) = delete;

    // Starts strHelper with args as its arguments. False with Error() set.
    bool Start(const std::string& strHelper, const std::vector<std::string>& args);
    // False once the helper has stopped reading (it ended) or a write failed.
    bool Write(const void* pData, std::size_t nBytes) override;
    const std::string& Error() const override { return m_strError; }

    // Closes the pipe and waits for the helper: its exit status, or 128 plus the signal
    // that ended it.
    int Finish();

private:
    int m_fdPipe{-1};
    int m_nPid{-1};
    std::string m_strHelper;
    std::string m_strError;
};
