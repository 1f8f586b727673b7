// The test driver for process start: records each program and command line asked for
// and starts nothing.
#pragma once

#include "platform/process/ProcessDriver.h"

#include <vector>

struct PROCESS_START {
    CString strProgram;
    CString strCommandLine;
};

class CRecordingProcessDriver final : public CProcessDriver {
public:
    BOOL StartProgram(const CString& strProgram, const CString& strCommandLine) override;

    const std::vector<PROCESS_START>& Starts() const { return m_starts; }
    // What StartProgram reports; TRUE unless a test says otherwise.
    void SetResult(BOOL bResult) { m_bResult = bResult; }

private:
    std::vector<PROCESS_START> m_starts;
    BOOL m_bResult{TRUE};
};
