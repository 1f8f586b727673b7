// Program names as the platform's callers give them, and the helper programs they mean.
#pragma once

#include "platform/string/CString.h"

#include <string>

// True for a bare program name: not empty, no '/' or '\', no "..".
bool IsPlainProgramName(const CString& strProgram);

// The file name of the helper that strProgram stands for: a platform program with a
// helper of its own maps to it ("peghelp.exe" is our help viewer); any other name is
// taken as given, less a trailing ".exe". UTF-8.
std::string HelperFileName(const CString& strProgram);

// UTF-8 for UTF-16 text; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const CString& str);
