// The page is opened only after its path, links followed, is known to lie in the help
// folder; it is opened without blocking (a FIFO would wait for a writer forever) and its
// kind is checked on the open descriptor, so what is read is what was checked.
#include "help/HelpPageFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Help pages are a few kilobytes; anything past this is not one of ours.
constexpr off_t MAX_PAGE_BYTES = off_t{4} << 20;

// Looks for ".." anywhere, so "a..b.htm" is refused as well, while "." passes here and
// ReadHelpPageFile later reports it as a folder.
bool IsPlainFileName(std::string_view svName) {
    return !svName.empty() && svName.find('/') == std::string_view::npos &&
           svName.find("..") == std::string_view::npos;
}

// The path with every link followed; empty when it does not exist.
std::string RealPath(const std::string& strPath) {
    // realpath fills this buffer, so there is nothing to free; any failure of it, not just a
    // missing path, gives the empty string.
    char szReal[PATH_MAX];
    return realpath(strPath.c_str(), szReal) ? std::string(szReal) : std::string();
}

// Compares text only, so both paths must already be resolved. The '/' test keeps out siblings:
// with folder "/a/help", "/a/help2/x" shares the prefix but has '2' at index 7.
bool IsInside(const std::string& strPath, const std::string& strFolder) {
    return strPath.size() > strFolder.size() + 1 && strPath.compare(0, strFolder.size(), strFolder) == 0 &&
           strPath[strFolder.size()] == '/';
}

PAGE_FILE_RESULT ReadAll(int fd, std::string& strText) {
    char buffer[16384];
    for (;;) {
        const ssize_t nRead = read(fd, buffer, sizeof buffer);
        if (nRead == 0) return PAGE_FILE_RESULT::Read;
        // A signal arrived before any data did: the read is simply tried again.
        if (nRead < 0 && errno == EINTR) continue;
        if (nRead < 0) return PAGE_FILE_RESULT::Unreadable;
        strText.append(buffer, static_cast<std::size_t>(nRead));
        // Counted again while reading, since the file may grow after fstat gave its size. Exactly
        // 4 MiB still passes, and the text overshoots by one buffer at most.
        if (strText.size() > static_cast<std::size_t>(MAX_PAGE_BYTES)) return PAGE_FILE_RESULT::TooLarge;
    }
}

PAGE_FILE_RESULT ReadChecked(const std::string& strPath, std::string& strText) {
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // ReadHelpPageFile has already resolved this path, so ENOENT here means that the page vanished
    // in between.
    if (fd < 0) return errno == ENOENT ? PAGE_FILE_RESULT::Missing : PAGE_FILE_RESULT::Unreadable;
    struct stat info {};
    PAGE_FILE_RESULT eResult = PAGE_FILE_RESULT::Unreadable;
    if (fstat(fd, &info) != 0)
        eResult = PAGE_FILE_RESULT::Unreadable;
    else if (S_ISDIR(info.st_mode))
        eResult = PAGE_FILE_RESULT::Folder;
    else if (!S_ISREG(info.st_mode))
        eResult = PAGE_FILE_RESULT::NotAFile;
    else if (info.st_size > MAX_PAGE_BYTES)
        eResult = PAGE_FILE_RESULT::TooLarge;
    else
        eResult = ReadAll(fd, strText);
    close(fd);
    return eResult;
}

} // namespace

PAGE_FILE ReadHelpPageFile(const std::string& strHelpDir, std::string_view svName) {
    PAGE_FILE page;
    if (!IsPlainFileName(svName)) {
        page.eResult = PAGE_FILE_RESULT::NotAName;
        return page;
    }
    const std::string strFolder = RealPath(strHelpDir);
    // Without the test for an empty folder, the name would be looked up in the root folder, as "/"
    // + name.
    const std::string strReal =
        strFolder.empty() ? std::string() : RealPath(strFolder + "/" + std::string(svName));
    if (strReal.empty()) {
        page.eResult = PAGE_FILE_RESULT::Missing;
        return page;
    }
    // Has to come before IsInside, which wants something after the folder's '/' and would have "."
    // reported as Outside.
    if (strReal == strFolder) {
        page.eResult = PAGE_FILE_RESULT::Folder;
        return page;
    }
    if (!IsInside(strReal, strFolder)) {
        page.eResult = PAGE_FILE_RESULT::Outside;
        return page;
    }
    // Set before the read, because the message for Unreadable names this path.
    page.strPath = strReal;
    page.eResult = ReadChecked(strReal, page.strText);
    // A read that failed or grew too large leaves part of the page in strText.
    if (page.eResult != PAGE_FILE_RESULT::Read) page.strText.clear();
    return page;
}

std::string DescribePageFileResult(const PAGE_FILE& page, const std::string& strHelpDir,
                                   std::string_view svName) {
    const std::string strName = "\"" + std::string(svName) + "\"";
    switch (page.eResult) {
    case PAGE_FILE_RESULT::Read:
        return {};
    case PAGE_FILE_RESULT::NotAName:
        return strName + " is not the name of a help page";
    case PAGE_FILE_RESULT::Missing:
        return "no help page " + strName + " in " + strHelpDir;
    case PAGE_FILE_RESULT::Folder:
        return strName + " is a folder, not a help page";
    case PAGE_FILE_RESULT::Outside:
        return strName + " leads out of the help folder " + strHelpDir;
    case PAGE_FILE_RESULT::NotAFile:
        return strName + " is not a regular file";
    case PAGE_FILE_RESULT::TooLarge:
        return strName + " is too large to be a help page";
    case PAGE_FILE_RESULT::Unreadable:
        return "cannot read " + page.strPath;
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}
