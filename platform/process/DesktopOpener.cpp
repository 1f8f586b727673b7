// xdg-open is the desktop's chooser of applications, so it is the one program found
// through PATH; the document path is passed as a single argument, never through a
// shell, and the handler's exit status says whether the document was opened.
#include "platform/process/DesktopOpener.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {
constexpr const char* DESKTOP_OPENER = "xdg-open";
} // namespace

DESKTOP_OPEN OpenWithDesktop(const std::string& strPath) {
    std::string strOpener = DESKTOP_OPENER;
    std::string strArgument = strPath;
    char* const argv[] = {strOpener.data(), strArgument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, DESKTOP_OPENER, nullptr, nullptr, argv, environ) != 0)
        return DESKTOP_OPEN::NoHandler;
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0) {
        if (errno != EINTR) return DESKTOP_OPEN::Failed;
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? DESKTOP_OPEN::Opened : DESKTOP_OPEN::Failed;
}
