/*
 * Walks a colon-separated search path from left to right and returns the first candidate in an
 * absolute folder that is a runnable regular file. When the caller passes no path, the system
 * default from confstr takes its place, with a fixed fallback.
 */
#include "platform/process/ProgramSearch.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char PATH_SEPARATOR = ':';

// The C library's default search path for a process whose PATH is unset.
std::string DefaultSearchPath() {
    const std::size_t nSize = confstr(_CS_PATH, nullptr, 0);
    if (nSize == 0) return "/bin:/usr/bin";
    std::string strPath(nSize, '\0');
    confstr(_CS_PATH, strPath.data(), nSize);
    // The size confstr reports counts the terminating null, which is dropped here.
    strPath.resize(nSize - 1);
    return strPath;
}

// The regular-file test matters because folders commonly pass the X_OK check too.
bool IsExecutableFile(const std::string& strPath) {
    struct stat info {};
    return stat(strPath.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(strPath.c_str(), X_OK) == 0;
}

} // namespace

std::string FindProgramOnPath(std::string_view svName, const char* pszPath) {
    if (svName.empty() || svName.find('/') != std::string_view::npos) return {};
    const std::string strSearch = pszPath ? std::string(pszPath) : DefaultSearchPath();
    std::string_view svRest = strSearch;
    while (!svRest.empty()) {
        const std::size_t nEnd = svRest.find(PATH_SEPARATOR);
        const std::string_view svEntry = svRest.substr(0, nEnd);
        svRest = nEnd == std::string_view::npos ? std::string_view() : svRest.substr(nEnd + 1);
        // With "bin::/usr/bin", the first two entries are skipped and only /usr/bin is searched.
        if (svEntry.empty() || svEntry.front() != '/') continue;
        std::string strCandidate(svEntry);
        if (strCandidate.back() != '/') strCandidate += '/';
        strCandidate += svName;
        if (IsExecutableFile(strCandidate)) return strCandidate;
    }
    return {};
}
