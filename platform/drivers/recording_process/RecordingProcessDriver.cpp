// The recording fake: keeps every start it is asked for, in order.
#include "platform/drivers/recording_process/RecordingProcessDriver.h"

BOOL CRecordingProcessDriver::StartProgram(const CString& strProgram, const CString& strCommandLine) {
    m_starts.push_back({strProgram, strCommandLine});
    return m_bResult;
}
