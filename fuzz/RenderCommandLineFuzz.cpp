// tonquil-render's command line and key sequences: any arguments (the input's parts,
// up to eight) are taken or refused with a reason; an accepted sequence given as an
// argument is checked and then replayed, and the replay gives exactly what the check
// counted.
#include "fuzz/FuzzInput.h"
#include "tools/render/KeySequence.h"
#include "tools/render/RenderOptions.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int MAX_ARGUMENTS = 8;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const int nArguments = input.Byte() % (MAX_ARGUMENTS + 1);
    std::vector<std::string> arguments{"tonquil-render"};
    for (int i = 0; i < nArguments; ++i) {
        const std::span<const BYTE> part = input.Part();
        // An argument of a real command line ends at its first zero byte.
        std::string strArgument(part.begin(), part.end());
        arguments.push_back(strArgument.substr(0, strArgument.find('\0')));
    }
    std::vector<char*> argv;
    for (std::string& strArgument : arguments)
        argv.push_back(strArgument.data());
    argv.push_back(nullptr);

    RENDER_OPTIONS options;
    std::string strError;
    const bool bParsed = ParseRenderArgs(static_cast<int>(arguments.size()), argv.data(), options, strError);
    if (!bParsed && strError.empty()) std::abort(); // a refusal always says why
    if (!bParsed || !options.bKeysGiven || options.strKeys == "-") return 0;

    CKeySequence sequence;
    sequence.SetText(options.strKeys);
    if (!sequence.Scan()) {
        if (sequence.Error().empty()) std::abort();
        return 0;
    }
    std::uint64_t nKeys = 0, nPauses = 0;
    const bool bReplayed = sequence.Replay([&](int nSymbol) {
        if (nSymbol < 0 || nSymbol > KEY_SYMBOL_PAUSE) std::abort();
        ++(nSymbol == KEY_SYMBOL_PAUSE ? nPauses : nKeys);
        return true;
    });
    if (!bReplayed || nKeys != sequence.Keys() || nPauses != sequence.Pauses()) std::abort();
    return 0;
}
