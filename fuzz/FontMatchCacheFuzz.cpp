// The font match cache's file as it may be found on disk: any lines, after the header
// this program writes and before a checksum that fits them, are taken or refused
// whole; a file taken is written back the same. The file is in a folder of the fuzzer's
// own under TMPDIR. The environment is emptied first, so the header is the same wherever
// the fuzzer runs. Input: a key to look up (points,
// weight, dpi as words; the line "5" in it too), then the lines.
#include "fuzz/FuzzInput.h"
#include "platform/drivers/surface/FontMatchCache.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

std::string g_strFolder;

std::string FilePath() { return g_strFolder + "/fonts"; }

void RemoveFolder() {
    unlink(FilePath().c_str());
    rmdir(g_strFolder.c_str());
}

// The checksum line the cache's writer puts after its lines (FNV-1a, 64 bits).
std::string SumLine(std::string_view body) {
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : body) {
        nHash ^= c;
        nHash *= 0x100000001b3ULL;
    }
    char szLine[32];
    std::snprintf(szLine, sizeof szLine, "sum %016" PRIx64 "\n", nHash);
    return szLine;
}

bool WriteFile(const std::string& strBytes) {
    const int fd = open(FilePath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool bWritten = write(fd, strBytes.data(), strBytes.size()) == ssize_t(strBytes.size());
    return close(fd) == 0 && bWritten;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* pszTemp = std::getenv("TMPDIR");
    std::string strTemplate =
        std::string(pszTemp && *pszTemp ? pszTemp : "/tmp") + "/tonquil-fuzz-font-cache-XXXXXX";
    clearenv();
    if (!mkdtemp(strTemplate.data())) std::abort();
    g_strFolder = strTemplate;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const FONT_MATCH_KEY key{"Tahoma", input.Word(), input.Word(), input.Word()};
    const std::span<const BYTE> lines = input.Rest();
    std::string strBody =
        "tonquil font cache 2\nprogram " + std::string(program_invocation_short_name) + "\n";
    strBody.append(lines.begin(), lines.end());
    if (!WriteFile(strBody + SumLine(strBody))) std::abort();

    CFontMatchCache cache(FilePath());
    const std::vector<WATCHED_PATH> watched = cache.Watched();
    const std::optional<FONT_MATCH> match = cache.Find(key);
    // A line found holds as much coverage as its sides say.
    if (const std::optional<TEXT_RUN> run = cache.FindRun(TEXT_RUN_KEY{key, "5"}))
        if (run->coverage.alpha.size() !=
            std::size_t(run->coverage.nWidth) * std::size_t(run->coverage.nHeight))
            std::abort();
    if (!cache.Save({}, {}, watched)) return 0;
    // What was taken is written back, and read again, the same.
    CFontMatchCache again(FilePath());
    if (again.Watched() != watched || again.Find(key) != match) std::abort();
    return 0;
}
