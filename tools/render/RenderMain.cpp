// tonquil-render: writes a key sequence as a 44200 Hz, 16-bit mono WAV file, exactly as a
// replay sounds it: for each key the first tone interval of its key waveform, then 25 ms
// of silence. The waveforms come from the tone engine itself (no device is opened).
//
// The whole sequence is checked before anything is written; a file is written to a
// temporary name beside it and renamed into place, so it appears whole or not at all.
#include "tone/DtmfPlayer.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {
constexpr int EXIT_USAGE = 2;
constexpr int GAP_SAMPLES = 1105; // 25 ms at 44200 Hz

struct SPEED {
    const char* pszName;
    int nToneSamples;
};
// The replay speeds: 500, 300 and 160 ms of tone.
constexpr SPEED g_speeds[] = {{"slow", 22100}, {"normal", 13260}, {"fast", 7072}};

const char g_szUsage[] = "usage: tonquil-render [--speed slow|normal|fast] [-o FILE] KEYS\n"
                         "\n"
                         "Writes KEYS as DTMF tones to a 44200 Hz, 16-bit mono WAV file, as a replay\n"
                         "sounds them: each key's tone for the tone interval (slow 500 ms, normal\n"
                         "300 ms, fast 160 ms), then 25 ms of silence.\n"
                         "\n"
                         "  KEYS             0-9 * # A-D (a-d also)\n"
                         "  --speed SPEED    slow, normal (the default) or fast\n"
                         "  -o FILE          write FILE (replaced whole); without it, standard output\n"
                         "  --help           show this text\n"
                         "\n"
                         "Exit status: 0 written, 1 could not write, 2 bad arguments or keys.\n";

struct OPTIONS {
    int nToneSamples{13260};
    const char* pszOutput{nullptr};
    const char* pszKeys{nullptr};
};

int UsageError(const std::string& strMessage) {
    std::fprintf(stderr, "tonquil-render: %s\n%s", strMessage.c_str(), g_szUsage);
    return EXIT_USAGE;
}

// 0 when the arguments parse, else the exit status (help shown, or a usage error).
int ParseArgs(int argc, char** argv, OPTIONS& options, bool& bHelp) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            bHelp = true;
            return 0;
        }
        if (arg == "--speed" || arg == "-o") {
            if (i + 1 >= argc) return UsageError(std::string(arg) + " needs a value");
            const char* pszValue = argv[++i];
            if (arg == "-o") {
                options.pszOutput = pszValue;
                continue;
            }
            bool bFound = false;
            for (const SPEED& speed : g_speeds) {
                if (std::strcmp(speed.pszName, pszValue) != 0) continue;
                options.nToneSamples = speed.nToneSamples;
                bFound = true;
            }
            if (!bFound) return UsageError("unknown speed '" + std::string(pszValue) + "'");
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-') return UsageError("unknown option '" + std::string(arg) + "'");
        if (options.pszKeys) return UsageError("one KEYS argument only");
        options.pszKeys = argv[i];
    }
    if (!options.pszKeys) return UsageError("no KEYS given");
    return 0;
}

std::string Printable(unsigned char ch) {
    if (ch >= 0x20 && ch < 0x7F) return std::string("'") + static_cast<char>(ch) + "'";
    char szHex[8];
    std::snprintf(szHex, sizeof szHex, "0x%02X", ch);
    return szHex;
}

// The first character that is not a key: its message, or empty when all are keys.
std::string CheckKeys(const char* pszKeys) {
    for (std::size_t i = 0; pszKeys[i]; ++i) {
        if (CDtmfPlayer::KeyIndex(pszKeys[i]) >= 0) continue;
        return Printable(static_cast<unsigned char>(pszKeys[i])) + " at position " + std::to_string(i + 1) +
               " is not a key (0-9 * # A-D)";
    }
    return {};
}

void PutLE(std::vector<unsigned char>& out, std::uint32_t nValue, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<unsigned char>(nValue >> (8 * i)));
}

// The whole file in memory: a canonical 44-byte header, then the samples.
std::vector<unsigned char> BuildWav(const CDtmfPlayer& player, const char* pszKeys, int nToneSamples) {
    const std::uint32_t nSamples =
        static_cast<std::uint32_t>(std::strlen(pszKeys) * (nToneSamples + GAP_SAMPLES));
    const std::uint32_t nDataBytes = nSamples * 2;
    std::vector<unsigned char> out;
    out.reserve(44 + nDataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + nDataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, WAVE_FORMAT_PCM, 2);
    PutLE(out, 1, 2);                    // mono
    PutLE(out, DTMF_SAMPLE_RATE, 4);     // samples per second
    PutLE(out, DTMF_SAMPLE_RATE * 2, 4); // bytes per second
    PutLE(out, 2, 2);                    // block align
    PutLE(out, 16, 2);                   // bits per sample
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, nDataBytes, 4);
    for (const char* p = pszKeys; *p; ++p) {
        const short* pWave = player.GetKeyWave(CDtmfPlayer::KeyIndex(*p));
        for (int k = 0; k < nToneSamples; ++k)
            PutLE(out, static_cast<std::uint16_t>(pWave[k]), 2);
        out.insert(out.end(), GAP_SAMPLES * 2, 0);
    }
    return out;
}

bool WriteAll(std::FILE* pFile, const std::vector<unsigned char>& data) {
    return std::fwrite(data.data(), 1, data.size(), pFile) == data.size() && std::fflush(pFile) == 0;
}

// Writes beside the target under a fresh name, then renames it into place.
int WriteFile(const char* pszPath, const std::vector<unsigned char>& data) {
    namespace fs = std::filesystem;
    const fs::path target(pszPath);
    std::random_device random;
    for (int nAttempt = 0; nAttempt < 16; ++nAttempt) {
        fs::path temp = target;
        temp += ".tmp" + std::to_string(random());
        std::FILE* pFile = std::fopen(temp.c_str(), "wbx"); // fails if the name exists
        if (!pFile) {
            if (errno == EEXIST) continue;
            break;
        }
        const bool bWritten = WriteAll(pFile, data);
        const bool bClosed = std::fclose(pFile) == 0;
        std::error_code error;
        if (bWritten && bClosed) fs::rename(temp, target, error);
        if (bWritten && bClosed && !error) return 0;
        fs::remove(temp, error);
        break;
    }
    std::fprintf(stderr, "tonquil-render: cannot write '%s': %s\n", pszPath, std::strerror(errno));
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    OPTIONS options;
    bool bHelp = false;
    if (int nStatus = ParseArgs(argc, argv, options, bHelp)) return nStatus;
    if (bHelp) {
        std::fputs(g_szUsage, stdout);
        return 0;
    }
    if (std::string strError = CheckKeys(options.pszKeys); !strError.empty()) {
        std::fprintf(stderr, "tonquil-render: %s\n", strError.c_str());
        return EXIT_USAGE;
    }

    CDtmfPlayer player;
    player.SynthesizeKeys();
    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        if (player.GetKeyWave(nKey)) continue;
        std::fputs("tonquil-render: out of memory\n", stderr);
        return 1;
    }
    const std::vector<unsigned char> wav = BuildWav(player, options.pszKeys, options.nToneSamples);
    if (options.pszOutput) return WriteFile(options.pszOutput, wav);
    if (!WriteAll(stdout, wav)) {
        std::fprintf(stderr, "tonquil-render: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
