// xdg-open is the desktop's chooser of applications, so it is the one program found
// through PATH, and only in PATH's absolute folders (ProgramSearch.h). The document path
// is passed as a single argument, never through a shell, and the handler's exit status
// says whether the document was opened.
//
// The opener runs with no terminal: its standard streams go nowhere. When the desktop
// has no browser it reports each one it tried on stderr, which would land in the
// person's terminal; and a text-mode browser it might fall back to must not take over
// the terminal behind the person's back. Its failure is reported by its exit status,
// and the caller then shows the page itself.
#include "platform/process/DesktopOpener.h"

#include "platform/process/ProgramSearch.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr const char* DESKTOP_OPENER = "xdg-open";
constexpr const char* NOWHERE = "/dev/null";

// The opener's stdin, stdout and stderr, all on the null device.
bool DetachStreams(posix_spawn_file_actions_t& actions) {
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    const bool bAdded = posix_spawn_file_actions_addopen(&actions, 0, NOWHERE, O_RDONLY, 0) == 0 &&
                        posix_spawn_file_actions_addopen(&actions, 1, NOWHERE, O_WRONLY, 0) == 0 &&
                        posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0;
    if (!bAdded) posix_spawn_file_actions_destroy(&actions);
    return bAdded;
}

} // namespace

DESKTOP_OPEN OpenWithDesktop(const std::string& strPath) {
    std::string strOpener = FindProgramOnPath(DESKTOP_OPENER, std::getenv("PATH"));
    if (strOpener.empty()) return DESKTOP_OPEN::NoHandler;
    std::string strArgument = strPath;
    char* const argv[] = {strOpener.data(), strArgument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    if (!DetachStreams(actions)) return DESKTOP_OPEN::NoHandler;
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, strOpener.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) return DESKTOP_OPEN::NoHandler;
    int nStatus = 0;
    while (waitpid(pid, &nStatus, 0) < 0) {
        if (errno != EINTR) return DESKTOP_OPEN::Failed;
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0 ? DESKTOP_OPEN::Opened : DESKTOP_OPEN::Failed;
}
