#include "platform/drivers/surface/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Far beyond any font a dialog draws with (large CJK collections are about 100 MB): a
// bound on what is mapped.
constexpr off_t MAX_FONT_BYTES = off_t(512) * 1024 * 1024;

} // namespace

std::unique_ptr<CFontFile> CFontFile::Open(const std::string& strPath) {
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat state {};
    void* pMapped = MAP_FAILED;
    if (fstat(fd, &state) == 0 && S_ISREG(state.st_mode) && state.st_size > 0 &&
        state.st_size <= MAX_FONT_BYTES)
        pMapped = mmap(nullptr, std::size_t(state.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd); // the mapping keeps the file
    if (pMapped == MAP_FAILED) return nullptr;
    return std::unique_ptr<CFontFile>(
        new CFontFile(static_cast<const unsigned char*>(pMapped), std::size_t(state.st_size), state));
}

CFontFile::~CFontFile() { munmap(const_cast<unsigned char*>(m_pBytes), m_nSize); }
