// Output targets; see OutputFile.h for the rules.
//
// The kind of the target is looked at first (lstat, then stat through a link) and then
// checked again on the descriptor that was opened, so a target that changes kind in
// between is refused rather than written by the wrong rule.
#include "platform/file/OutputFile.h"

#include "platform/file/TempFileGuard.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr mode_t NEW_FILE_MODE = 0666;
constexpr mode_t PERMISSION_BITS = 0777;

std::string Quoted(const std::string& str) { return "'" + str + "'"; }

std::string FolderOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    if (nSlash == std::string::npos) return ".";
    return nSlash == 0 ? "/" : strPath.substr(0, nSlash);
}

std::string NameOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

mode_t CurrentUmask() {
    const mode_t nMask = umask(0);
    umask(nMask);
    return nMask;
}

// Root replacing someone's file keeps it theirs, as writing it in place would; anyone else
// may keep only a group they belong to, and otherwise the new file is the writer's own, as
// every file it makes is.
void KeepOwner(int fd, unsigned nUid, unsigned nGid) {
    if (fchown(fd, nUid, nGid) == 0) return;
    if (fchown(fd, static_cast<uid_t>(-1), nGid) == 0) return;
}

int CreateUnique(char* szTemplate, void*) { return mkostemp(szTemplate, O_CLOEXEC); }

// Gives the unnamed file open as *pContext the name szTemplate, its last six X's made
// unique as mkostemp makes them. The descriptor is returned again, or -1 with errno.
int NameUnnamed(char* szTemplate, void* pContext) {
    const int fd = *static_cast<int*>(pContext);
    const std::size_t nLength = std::strlen(szTemplate);
    const std::string strProcPath = "/proc/self/fd/" + std::to_string(fd);
    constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int ATTEMPTS = 100;
    std::random_device random;
    for (int nAttempt = 0; nAttempt < ATTEMPTS; ++nAttempt) {
        for (std::size_t i = nLength - 6; i < nLength; ++i)
            szTemplate[i] = LETTERS[random() % (sizeof LETTERS - 1)];
        // Naming a descriptor directly needs a privilege; through /proc it needs none.
        if (linkat(fd, "", AT_FDCWD, szTemplate, AT_EMPTY_PATH) == 0 ||
            linkat(AT_FDCWD, strProcPath.c_str(), AT_FDCWD, szTemplate, AT_SYMLINK_FOLLOW) == 0)
            return fd;
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

// Whether the user may write the regular file strPath, asked the way cp asks: by opening
// it for writing (it is not truncated), which also honours root's privilege, read-only
// file systems and files being executed. 0 or errno.
int WritableError(const std::string& strPath) {
    const int fd = open(strPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}
} // namespace

COutputFile::~COutputFile() { Abandon(); }

bool COutputFile::Fail(const std::string& strWhat, int nError) {
    if (m_strError.empty()) m_strError = strWhat + (nError ? std::string(": ") + std::strerror(nError) : "");
    return false;
}

bool COutputFile::OpenStandardOutput() {
    m_strShown = "standard output";
    m_fd = STDOUT_FILENO;
    m_bOwnsFd = false;
    return true;
}

bool COutputFile::Open(const std::string& strPath) {
    m_strShown = strPath;
    const std::string strCannot = "cannot write " + Quoted(strPath);
    struct stat link {};
    if (lstat(strPath.c_str(), &link) != 0) {
        if (errno != ENOENT) return Fail(strCannot, errno);
        return OpenReplacement(strPath, NEW_FILE_MODE & ~CurrentUmask(), false, 0, 0);
    }
    std::string strTarget = strPath;
    struct stat target = link;
    if (S_ISLNK(link.st_mode)) {
        if (stat(strPath.c_str(), &target) != 0) {
            if (errno == ENOENT) return Fail(strCannot + ": it is a symbolic link to nothing", 0);
            return Fail(strCannot, errno);
        }
        char szResolved[PATH_MAX];
        if (!realpath(strPath.c_str(), szResolved)) return Fail(strCannot, errno);
        strTarget = szResolved;
    }
    if (S_ISDIR(target.st_mode)) return Fail(strCannot, EISDIR);
    if (S_ISSOCK(target.st_mode)) return ConnectSocket(strTarget);
    if (!S_ISREG(target.st_mode)) return OpenInPlace(strTarget);
    if (const int nError = WritableError(strTarget)) return Fail(strCannot, nError);
    return OpenReplacement(strTarget, target.st_mode & PERMISSION_BITS,
                           target.st_uid != geteuid() || target.st_gid != getegid(), target.st_uid,
                           target.st_gid);
}

// The new file is written unnamed where the file system can (O_TMPFILE), so that nothing
// is left of it however the process ends, even by SIGKILL, and is named only to be renamed
// over the target; elsewhere it is a hidden temporary file beside the target, removed on
// the signals TempFileGuard.h names.
bool COutputFile::OpenReplacement(const std::string& strTarget, unsigned nMode, bool bKeepOwner,
                                  unsigned nUid, unsigned nGid) {
    std::string strTemp = FolderOf(strTarget) + "/." + NameOf(strTarget) + ".XXXXXX";
    const int fdUnnamed = open(FolderOf(strTarget).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const int fd = fdUnnamed >= 0 ? fdUnnamed : CreateGuardedFile(strTemp.data(), CreateUnique, nullptr);
    if (fd < 0) {
        const int nError = errno;
        return Fail("cannot write " + Quoted(m_strShown) + " (making a file in " +
                        Quoted(FolderOf(strTarget)) + ")",
                    nError);
    }
    m_fd = fd;
    m_bOwnsFd = true;
    m_bReplacing = true;
    m_bUnnamed = fdUnnamed >= 0;
    m_strTemp = strTemp;
    m_strTarget = strTarget;
    if (bKeepOwner) KeepOwner(fd, nUid, nGid);
    fchmod(fd, nMode);
    return true;
}

bool COutputFile::OpenInPlace(const std::string& strTarget) {
    const std::string strCannot = "cannot write " + Quoted(m_strShown);
    // A FIFO waits here for its reader, as it does for cp.
    const int fd = open(strTarget.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail(strCannot, errno);
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
        close(fd);
        return Fail(strCannot + ": it changed while it was opened", 0);
    }
    m_fd = fd;
    m_bOwnsFd = true;
    return true;
}

bool COutputFile::ConnectSocket(const std::string& strTarget) {
    const std::string strCannot = "cannot write " + Quoted(m_strShown);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path longer than the address holds is reached through a descriptor of the socket.
    std::string strAddress = strTarget;
    int fdPath = -1;
    if (strAddress.size() >= sizeof address.sun_path) {
        fdPath = open(strTarget.c_str(), O_PATH | O_CLOEXEC);
        if (fdPath < 0) return Fail(strCannot, errno);
        strAddress = "/proc/self/fd/" + std::to_string(fdPath);
    }
    std::memcpy(address.sun_path, strAddress.c_str(), strAddress.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int nError = fd < 0 ? errno : 0;
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        nError = errno;
    if (fdPath >= 0) close(fdPath);
    if (nError) {
        if (fd >= 0) close(fd);
        return Fail(nError == EPROTOTYPE ? strCannot + ": it is not a stream socket" : strCannot,
                    nError == EPROTOTYPE ? 0 : nError);
    }
    m_fd = fd;
    m_bOwnsFd = true;
    return true;
}

bool COutputFile::Write(const void* pData, std::size_t nBytes) {
    if (!m_strError.empty() || m_fd < 0) return false;
    const char* p = static_cast<const char*>(pData);
    while (nBytes > 0) {
        const ssize_t nWritten = write(m_fd, p, nBytes);
        if (nWritten < 0 && errno == EINTR) continue;
        if (nWritten <= 0) return Fail("cannot write " + Quoted(m_strShown), nWritten < 0 ? errno : EIO);
        p += nWritten;
        nBytes -= static_cast<std::size_t>(nWritten);
    }
    return true;
}

bool COutputFile::Commit() {
    if (m_fd < 0) return m_strError.empty();
    const int fd = m_fd;
    m_fd = -1;
    const bool bOwned = m_bOwnsFd;
    // An unnamed file is named first, so that from here on it is removed like a named one
    // when anything fails.
    if (m_bUnnamed && m_strError.empty()) {
        int fdNamed = fd;
        if (CreateGuardedFile(m_strTemp.data(), NameUnnamed, &fdNamed) < 0)
            Fail("cannot replace " + Quoted(m_strShown), errno);
    }
    m_bUnnamed = false;
    // Some file systems report a failed write only when the file is closed.
    if (bOwned && close(fd) != 0 && errno != EINTR) Fail("cannot write " + Quoted(m_strShown), errno);
    if (!m_bReplacing) return m_strError.empty();
    m_bReplacing = false;
    m_strTemp.clear();
    if (!m_strError.empty()) {
        RemoveGuardedFile();
        return false;
    }
    if (const int nError = RenameGuardedFile(m_strTarget.c_str()))
        return Fail("cannot replace " + Quoted(m_strShown), nError);
    return true;
}

void COutputFile::Abandon() {
    if (m_fd >= 0 && m_bOwnsFd) close(m_fd);
    m_fd = -1;
    if (m_bUnnamed) m_bReplacing = false; // closing it was all it took
    m_bUnnamed = false;
    if (!m_bReplacing) return;
    m_bReplacing = false;
    m_strTemp.clear();
    RemoveGuardedFile();
}

bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
