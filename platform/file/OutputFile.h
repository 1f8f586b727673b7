// Writing a command's output where its user pointed it, as cp would, and never leaving a
// half-written file in the place of a good one.
//
// What the path names decides how it is written:
//   - a regular file, or a name that does not exist yet: a temporary file beside it is
//     written and then renamed over it, so the file changes whole or not at all. A
//     replaced file keeps its permission bits (and, where we may set it, its owner); a
//     new one gets 0666 less the umask. A file the user may not write is refused, as cp
//     refuses it (so root may replace a read-only file, as cp as root does).
//   - a symbolic link: followed; what it points at is written by these same rules, and
//     the link stays a link. A link to nothing is refused.
//   - a character or block device, or a FIFO: opened and written in place; it stays what
//     it was.
//   - a socket: connected to (a stream socket) and written.
//   - a folder: refused.
// The replacement is written as an unnamed file where the file system allows (O_TMPFILE)
// and named only when complete, so a write ended any way at all, SIGKILL included, leaves
// nothing behind. Elsewhere it is a hidden temporary file beside the target, and while it
// exists SIGHUP, SIGINT, SIGQUIT and SIGTERM remove it before the process ends by the
// signal. Either way a killed write leaves the old file as it was. SIGXFSZ is ignored
// while a named temporary file exists: a file-size limit is a write error.
#pragma once

#include "platform/file/ByteSink.h"

#include <string>

class COutputFile final : public CByteSink {
public:
    COutputFile() = default;
    // An output that was not committed is abandoned: its temporary file is removed.
    ~COutputFile() override;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // Opens strPath by the rules above; false with Error() set.
    bool Open(const std::string& strPath);
    // Writes to the process's standard output, whatever it is.
    bool OpenStandardOutput();

    bool Write(const void* pData, std::size_t nBytes) override;
    const std::string& Error() const override { return m_strError; }

    // Ends the output: a temporary file is closed and renamed over its target. False with
    // Error() set if anything failed, now or before; the target is then as it was.
    bool Commit();
    // Ends the output without committing it: a temporary file is removed.
    void Abandon();

private:
    bool OpenReplacement(const std::string& strTarget, unsigned nMode, bool bKeepOwner, unsigned nUid,
                         unsigned nGid);
    bool OpenInPlace(const std::string& strTarget);
    bool ConnectSocket(const std::string& strTarget);
    bool Fail(const std::string& strWhat, int nError);

    int m_fd{-1};
    bool m_bOwnsFd{false};
    bool m_bReplacing{false};
    bool m_bUnnamed{false};  // the replacement has no name yet (O_TMPFILE)
    std::string m_strShown;  // the path as the user gave it, for messages
    std::string m_strTarget; // what a replacement is renamed over
    std::string m_strTemp;   // the temporary file, while it exists
    std::string m_strError;
};

// True when the process's standard output is a terminal.
bool StandardOutputIsTerminal();
