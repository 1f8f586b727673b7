// Somewhere bytes go, in order: a file, a device, a pipe to another program.
#pragma once

#include <cstddef>
#include <string>

class CByteSink {
public:
    virtual ~CByteSink() = default;
    // Writes all nBytes; false once a write has failed (Error() says why), and every
    // write after that fails too.
    virtual bool Write(const void* pData, std::size_t nBytes) = 0;
    // What went wrong, as one phrase for a message: "cannot write 'x.wav': No space left
    // on device". Empty while nothing has.
    virtual const std::string& Error() const = 0;
};
