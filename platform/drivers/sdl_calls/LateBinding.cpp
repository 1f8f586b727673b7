/*
 * Opens a shared library on the first request for one of its symbols, keeps the handle in the
 * caller's record, and ends the process when the library or the symbol is missing.
 */
#include "platform/drivers/sdl_calls/LateBinding.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {
std::mutex g_openLock;
} // namespace

void* LateSymbol(LATE_LIBRARY& library, const char* pszName) {
    void* pSymbol = nullptr;
    {
        // First calls on two threads may share one record, so testing and storing pHandle must
        // happen as one step.
        std::lock_guard<std::mutex> lock(g_openLock);
        if (!library.pHandle) library.pHandle = dlopen(library.pszFile, RTLD_NOW | RTLD_LOCAL);
        if (library.pHandle) pSymbol = dlsym(library.pHandle, pszName);
    }
    if (pSymbol) return pSymbol;
    std::fprintf(stderr, "tonquil: cannot load %s from %s (%s)\n", pszName, library.pszFile, dlerror());
    std::abort();
}
