// Removing a temporary file when the process is ended by a signal while it exists.
//
// One temporary file at a time is guarded. Guarding it installs handlers for SIGHUP,
// SIGINT, SIGQUIT and SIGTERM (a signal the process ignores, as under nohup, stays
// ignored) that unlink the file and then end the process by the same signal, as if no
// handler had been there; forgetting it restores the previous handlers. SIGXFSZ is
// ignored while guarded, so a file-size limit fails the write instead of ending the
// process with the file left behind.
#pragma once

// Creates a file by calling pfnCreate(szPath, pContext) with every guarded signal
// blocked, and guards szPath at once if it returns a descriptor (>= 0): there is no
// moment at which the file exists unguarded. Returns what pfnCreate returned.
int CreateGuardedFile(char* szPath, int (*pfnCreate)(char* szPath, void* pContext), void* pContext);
// Renames the guarded file to pszTarget with the signals blocked and stops guarding it:
// a signal then ends the process after the rename, never between. 0 or errno.
int RenameGuardedFile(const char* pszTarget);
// Removes the guarded file and stops guarding it.
void RemoveGuardedFile();
