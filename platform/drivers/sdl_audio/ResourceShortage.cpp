#include "platform/drivers/sdl_audio/ResourceShortage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What reaching the sound server takes, with room to spare: SDL keeps two connections
// to a PulseAudio server (one to hear of devices, one for the stream), each with its
// socket, wake-up pipes and event descriptors (about six), and each maps memory pools of
// 64 MiB, its own and the server's, beside its threads' stacks. Asked for just after a
// connection failed, when the library has given back what it held, this much is free
// unless the process is at its limit (ulimit -n 14 or -v 600000 still fail to connect).
constexpr int CONNECTION_DESCRIPTORS = 16;
constexpr std::size_t CONNECTION_ADDRESS_SPACE = std::size_t(512) * 1024 * 1024;

bool DescriptorsShort() {
    int fds[CONNECTION_DESCRIPTORS];
    int nOpened = 0;
    bool bShort = false;
    for (; nOpened < CONNECTION_DESCRIPTORS; ++nOpened) {
        fds[nOpened] = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fds[nOpened] >= 0) continue;
        bShort = errno == EMFILE || errno == ENFILE;
        break;
    }
    for (int i = 0; i < nOpened; ++i)
        close(fds[i]);
    return bShort;
}

bool MemoryShort() {
    // Address space only: nothing is touched, so no memory is used.
    void* pPool = mmap(nullptr, CONNECTION_ADDRESS_SPACE, PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (pPool == MAP_FAILED) return errno == ENOMEM;
    munmap(pPool, CONNECTION_ADDRESS_SPACE);
    return false;
}

} // namespace

const char* ResourceShortage() {
    if (DescriptorsShort()) return "out of file descriptors";
    if (MemoryShort()) return "out of memory";
    return nullptr;
}
