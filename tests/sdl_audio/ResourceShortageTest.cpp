// The shortage a failed connection to the sound server is blamed on: each limit is set
// in a child process of the test's own, so the suite keeps its descriptors and memory.
#include "platform/drivers/sdl_audio/ResourceShortage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The process's address space now, in bytes.
rlim_t AddressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return rlim_t(std::stoull(line.substr(7))) * 1024;
    return 0;
}

// What ResourceShortage says in a child once limit has been put on it: 0 for nothing,
// 1 for descriptors, 2 for memory, 3 for anything else.
int ShortageUnder(const std::function<void()>& limit) {
    const pid_t pid = fork();
    if (pid == 0) {
        limit();
        const char* pszShortage = ResourceShortage();
        _exit(!pszShortage                                               ? 0
              : std::strcmp(pszShortage, "out of file descriptors") == 0 ? 1
              : std::strcmp(pszShortage, "out of memory") == 0           ? 2
                                                                         : 3);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

TEST(ResourceShortage, NamesTheLimitTheProcessIsAt) {
    struct LIMIT_CASE {
        const char* pszName;
        std::function<void()> limit;
        int nShortage;
    };
    const rlim_t nAddressSpace = AddressSpace();
    ASSERT_GT(nAddressSpace, 0u);
    const LIMIT_CASE cases[] = {
        {"no limit reached", [] {}, 0},
        {"every descriptor in use (ulimit -n)",
         [] {
             const rlimit files{32, 32};
             setrlimit(RLIMIT_NOFILE, &files);
             while (fcntl(STDERR_FILENO, F_DUPFD, 0) >= 0) {}
         },
         1},
        {"two descriptors left, fewer than a connection takes",
         [] {
             const rlimit files{32, 32};
             setrlimit(RLIMIT_NOFILE, &files);
             int fd = -1, previous = -1;
             while ((fd = fcntl(STDERR_FILENO, F_DUPFD, 0)) >= 0)
                 previous = fd;
             close(previous);
             close(previous - 1);
         },
         1},
        {"the address space nearly used up (ulimit -v)",
         [nAddressSpace] {
             const rlimit space{nAddressSpace + 16 * 1024 * 1024, nAddressSpace + 16 * 1024 * 1024};
             setrlimit(RLIMIT_AS, &space);
         },
         2},
    };
    for (const LIMIT_CASE& c : cases)
        EXPECT_EQ(ShortageUnder(c.limit), c.nShortage) << c.pszName;
}

} // namespace
