// The seam between CreateProcess and the machine: one process-wide driver that starts
// programs. Production spawns real helper programs; tests install a recording fake.
#pragma once

#include "platform/base/DriverSeam.h"
#include "platform/base/Types.h"
#include "platform/string/CString.h"

class CProcessDriver {
public:
    virtual ~CProcessDriver() = default;
    // Starts strProgram (a bare name, already checked to hold no path) with
    // strCommandLine as its one argument; TRUE if it started. Never waits for it.
    virtual BOOL StartProgram(const CString& strProgram, const CString& strCommandLine) = 0;
};

// The installed process-wide driver.
CProcessDriver& GetProcessDriver();
// Installs pDriver (not owned) and returns the driver it replaces.
CProcessDriver* SetProcessDriver(CProcessDriver* pDriver);
using CScopedProcessDriver = CScopedDriver<CProcessDriver, SetProcessDriver>;
