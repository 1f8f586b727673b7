// The production process-start driver: runs helper programs from one folder.
#pragma once

#include "platform/process/ProcessDriver.h"

#include <string>

class CSpawnProcessDriver final : public CProcessDriver {
public:
    // Helpers from the running program's own helper folder.
    CSpawnProcessDriver();
    // Helpers from strHelperDir (tests point this at a folder of their own).
    explicit CSpawnProcessDriver(std::string strHelperDir);

    BOOL StartProgram(const CString& strProgram, const CString& strCommandLine) override;

private:
    std::string m_strHelperDir;
};
