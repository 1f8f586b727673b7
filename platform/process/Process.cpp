// CreateProcess: checks that the name is a bare program name, then hands the start to
// the process-wide driver. The checks sit here, ahead of every driver, so no driver
// ever sees a path.
#include "platform/process/Process.h"

#include "platform/process/HelperNames.h"
#include "platform/process/ProcessDriver.h"

BOOL CreateProcess(LPCTSTR lpApplicationName, LPTSTR lpCommandLine, void*, void*, BOOL, DWORD, void*, LPCTSTR,
                   void*, void*) {
    const CString strProgram(lpApplicationName);
    if (!IsPlainProgramName(strProgram)) return FALSE;
    return GetProcessDriver().StartProgram(strProgram, CString(lpCommandLine));
}
