// Starting another program, as the platform's CreateProcess does.
//
// Only helper programs are started: lpApplicationName is a bare program name, looked up
// in the program's own folder of helpers and nowhere else (not the current directory,
// not PATH, never through a shell); lpCommandLine reaches the helper as its one
// argument. The call does not wait for the program; TRUE means it started. Every other
// argument is null or 0 in this system and is not used.
#pragma once

#include "platform/base/Types.h"

BOOL CreateProcess(LPCTSTR lpApplicationName, LPTSTR lpCommandLine, void* lpProcessAttributes,
                   void* lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags, void* lpEnvironment,
                   LPCTSTR lpCurrentDirectory, void* lpStartupInfo, void* lpProcessInformation);
