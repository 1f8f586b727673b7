// The executable's own path comes from /proc/self/exe, not argv[0] or the current
// directory, so it is the same however the program was started.
#include "platform/process/ProgramFolders.h"

#include <climits>
#include <unistd.h>

namespace {
constexpr const char* HELPER_DIR_FROM_EXE = "/../libexec/tonquil";
} // namespace

std::string ExecutableDir() {
    char szExe[PATH_MAX];
    const ssize_t nLength = readlink("/proc/self/exe", szExe, sizeof szExe);
    if (nLength <= 0 || static_cast<std::size_t>(nLength) >= sizeof szExe) return {};
    const std::string strExe(szExe, static_cast<std::size_t>(nLength));
    const std::size_t nSlash = strExe.rfind('/');
    if (nSlash == std::string::npos) return {};
    return strExe.substr(0, nSlash);
}

std::string HelperDir() {
    const std::string strExeDir = ExecutableDir();
    return strExeDir.empty() ? std::string() : strExeDir + HELPER_DIR_FROM_EXE;
}
