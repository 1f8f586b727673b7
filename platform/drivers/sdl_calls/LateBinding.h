// A shared library opened when one of its calls is first made, rather than with the
// program, and its calls bound by name.
#pragma once

struct LATE_LIBRARY {
    const char* pszFile; // the shared object's name, as the loader looks it up
    void* pHandle{nullptr};
};

// The address of pszName in library, opened on the first call. A library or call that
// is missing ends the process with one line on stderr: the program's package depends on
// the library, so only a broken installation gets there, and no call could carry on.
void* LateSymbol(LATE_LIBRARY& library, const char* pszName);

// The calls of one library, each defined with the signature its header declares (the
// compiler holds the two to each other) and bound on its first call.
#define TONQUIL_LATE_CALL(library, ret, name, params, args)                                                  \
    extern "C" ret name params {                                                                             \
        static const auto pfnBound = reinterpret_cast<decltype(&::name)>(LateSymbol(library, #name));        \
        return pfnBound args;                                                                                \
    }
