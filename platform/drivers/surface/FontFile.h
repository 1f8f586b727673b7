// A font file's bytes, for FreeType to read from memory rather than from a path of its
// own opening.
//
// The path is opened without blocking and without a controlling terminal, and looked at
// through the descriptor before anything reads it: only a regular file of a sane size is
// mapped. So a pipe, a device or a socket put where a font was expected is refused at
// once instead of waited on or read, and what FreeType parses is the very file that was
// looked at, not whatever the path names a moment later.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <string>

class CFontFile {
public:
    // The file at strPath, mapped read-only; nullptr unless it is a regular file.
    static std::unique_ptr<CFontFile> Open(const std::string& strPath);
    ~CFontFile();
    CFontFile(const CFontFile&) = delete;
    CFontFile& operator=(const CFontFile&) = delete;

    const unsigned char* Bytes() const { return m_pBytes; }
    std::size_t Size() const { return m_nSize; }
    // The file's state as fstat gave it when it was opened.
    const struct stat& State() const { return m_state; }

private:
    CFontFile(const unsigned char* pBytes, std::size_t nSize, const struct stat& state)
        : m_pBytes(pBytes), m_nSize(nSize), m_state(state) {}

    const unsigned char* m_pBytes;
    std::size_t m_nSize;
    struct stat m_state;
};
