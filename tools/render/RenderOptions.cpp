// Options are read in order; a later one overrides an earlier one, except that --tone and
// --gap always override what --speed sets. "--name value" and "--name=value" both work,
// and "-o FILE" also as "-oFILE". "--" ends the options; "-" alone is an operand.
#include "tools/render/RenderOptions.h"

#include <cstring>
#include <optional>
#include <string_view>

const char g_szRenderHelp[] =
    "usage: tonquil-render [OPTIONS] KEYS\n"
    "       tonquil-render [OPTIONS] -                  keys from standard input\n"
    "       tonquil-render [OPTIONS] --keys-from FILE\n"
    "\n"
    "Writes KEYS as DTMF tones exactly as the keypad's replay sounds them: each\n"
    "key's tone, then a gap of silence. The output is a WAV file (16-bit mono PCM)\n"
    "or raw samples; --play sounds it instead.\n"
    "\n"
    "KEYS are 0-9 * # A-D (a-d also). Spaces, tabs, line breaks and - . ( ) / are\n"
    "skipped, so numbers can be written as people write them: 555-0100 or\n"
    "(030) 123 45 67. A comma is a pause. Any other character is refused, named\n"
    "with its position (line and column in a file), and nothing is written.\n"
    "\n"
    "Sound:\n"
    "  --speed SPEED     slow (500 ms tones), normal (300 ms, the default) or\n"
    "                    fast (160 ms), each tone followed by a 25 ms gap\n"
    "  --tone MS         tone length, 20 to 10000 ms (overrides the speed's)\n"
    "  --gap MS          silence after each tone, 0 to 10000 ms (overrides the\n"
    "                    speed's)\n"
    "  --pause MS        silence for each comma, 0 to 10000 ms (default 2000)\n"
    "  --rate HZ         samples per second, 8000 to 192000 (default 44200)\n"
    "\n"
    "Output:\n"
    "  -o FILE           write FILE; -o - writes standard output even on a\n"
    "                    terminal. Without -o: standard output, unless it is a\n"
    "                    terminal\n"
    "  --format FORMAT   wav (the default) or raw: signed 16-bit little-endian\n"
    "                    mono samples, no header\n"
    "  --play            play through the desktop's sound server instead of\n"
    "                    writing; with no sound server, exit status 1\n"
    "  --keys-from FILE  read the keys from FILE (- is standard input)\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "  --                end of options\n"
    "\n"
    "Tones: each of the eight DTMF frequencies is synthesised at the chosen rate,\n"
    "not resampled, as a table of whole sine periods: the fewest periods whose\n"
    "length in whole samples sounds within 0.1% of the standard frequency. So at\n"
    "every rate each tone is within 0.1% of 697, 770, 852, 941, 1209, 1336, 1477\n"
    "or 1633 Hz and repeats without a seam, and a key is two such sines of\n"
    "amplitude 10000, never clipped. Lengths in milliseconds are rounded to the\n"
    "nearest sample.\n"
    "\n"
    "Files: a regular file or a new name is replaced whole: a temporary file beside\n"
    "it is renamed over it, keeping the old file's permission bits, and a file you\n"
    "may not write is refused, as cp refuses it. A symbolic link is followed. A\n"
    "device, a FIFO or a socket is written in place. If the write fails or the\n"
    "command is ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT, the old file stays as\n"
    "it was and no temporary file is left.\n"
    "\n"
    "Limits: a WAV file holds at most 4 GiB of samples (13.5 hours at 44200 Hz): a\n"
    "longer sequence is refused; --format raw has no limit. Memory does not grow\n"
    "with the sequence: the samples are made as they are written.\n"
    "\n"
    "Exit status: 0 written or played, 1 could not read, write or play, 2 bad\n"
    "arguments or keys.\n";

namespace {
constexpr int MIN_TONE_MS = 20;
constexpr int MAX_MS = 10000;
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 192000;
constexpr int MAX_DIGITS = 9; // every range fits, nothing overflows

struct SPEED {
    const char* pszName;
    int nToneMs;
};
// The replay speeds; every one has a 25 ms gap.
constexpr SPEED SPEEDS[] = {{"slow", 500}, {"normal", 300}, {"fast", 160}};
constexpr int SPEED_GAP_MS = 25;

std::optional<int> WholeNumber(std::string_view sv, int nMin, int nMax) {
    if (sv.empty() || sv.size() > MAX_DIGITS) return std::nullopt;
    int n = 0;
    for (char ch : sv) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
    }
    if (n < nMin || n > nMax) return std::nullopt;
    return n;
}

// Reads the arguments in order into the options, stopping at the first error.
class CArgParser {
public:
    CArgParser(RENDER_OPTIONS& options, std::string& strError) : m_options(options), m_strError(strError) {}
    bool Parse(int argc, char** argv);

    // One row per option: its name, whether it takes a value, and what it sets.
    struct OPTION_ROW {
        std::string_view svName;
        bool bTakesValue;
        bool (CArgParser::*pfnHandle)(std::string_view name, std::string_view value);
    };
    static const OPTION_ROW ROWS[];

private:
    bool Fail(const std::string& str) {
        m_strError = str;
        return false;
    }
    bool Operand(std::string_view arg);
    bool Option(std::string_view arg, int argc, char** argv, int& i);
    bool Number(std::string_view name, std::string_view value, int nMin, int nMax, const char* pszUnit,
                int& nOut);
    bool Finish();

    bool OnHelp(std::string_view, std::string_view) { return m_options.bHelp = true; }
    bool OnVersion(std::string_view, std::string_view) { return m_options.bVersion = true; }
    bool OnPlay(std::string_view, std::string_view) { return m_options.bPlay = true; }
    bool OnOutput(std::string_view, std::string_view value);
    bool OnKeysFrom(std::string_view, std::string_view value);
    bool OnFormat(std::string_view, std::string_view value);
    bool OnSpeed(std::string_view, std::string_view value);
    bool OnTone(std::string_view name, std::string_view value);
    bool OnGap(std::string_view name, std::string_view value);
    bool OnPause(std::string_view name, std::string_view value);
    bool OnRate(std::string_view name, std::string_view value);

    RENDER_OPTIONS& m_options;
    std::string& m_strError;
    // --tone and --gap override the speed wherever they stand, so they are applied last.
    bool m_bToneGiven{false};
    bool m_bGapGiven{false};
    int m_nTone{0};
    int m_nGap{0};
};

const CArgParser::OPTION_ROW CArgParser::ROWS[] = {
    {"--help", false, &CArgParser::OnHelp},       {"-h", false, &CArgParser::OnHelp},
    {"--version", false, &CArgParser::OnVersion}, {"--play", false, &CArgParser::OnPlay},
    {"-o", true, &CArgParser::OnOutput},          {"--keys-from", true, &CArgParser::OnKeysFrom},
    {"--format", true, &CArgParser::OnFormat},    {"--speed", true, &CArgParser::OnSpeed},
    {"--tone", true, &CArgParser::OnTone},        {"--gap", true, &CArgParser::OnGap},
    {"--pause", true, &CArgParser::OnPause},      {"--rate", true, &CArgParser::OnRate},
};

bool CArgParser::Parse(int argc, char** argv) {
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!Operand(arg)) return false;
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (!Option(arg, argc, argv, i)) return false;
        if (m_options.bHelp || m_options.bVersion) return true;
    }
    if (m_bToneGiven) m_options.nToneMs = m_nTone;
    if (m_bGapGiven) m_options.nGapMs = m_nGap;
    return Finish();
}

bool CArgParser::Operand(std::string_view arg) {
    if (m_options.bKeysGiven)
        return Fail("one KEYS argument only (quote a number that has spaces: '555 0100')");
    m_options.bKeysGiven = true;
    m_options.strKeys = arg;
    return true;
}

bool CArgParser::Option(std::string_view arg, int argc, char** argv, int& i) {
    std::string_view name = arg;
    std::optional<std::string_view> value;
    if (const std::size_t nEq = arg.find('='); arg.starts_with("--") && nEq != std::string_view::npos) {
        name = arg.substr(0, nEq);
        value = arg.substr(nEq + 1);
    } else if (arg.starts_with("-o") && arg.size() > 2) {
        name = "-o";
        value = arg.substr(2);
    }
    const OPTION_ROW* pRow = nullptr;
    for (const OPTION_ROW& row : ROWS)
        if (row.svName == name) pRow = &row;
    if (!pRow)
        return Fail("unknown option '" + std::string(arg) + "'" +
                    (arg.starts_with("--") ? "" : " (put -- before KEYS that begin with '-')"));
    if (!pRow->bTakesValue) {
        if (value) return Fail(std::string(name) + " takes no value");
        return (this->*pRow->pfnHandle)(name, {});
    }
    if (!value) {
        if (i + 1 >= argc) return Fail(std::string(name) + " needs a value");
        value = argv[++i];
    }
    return (this->*pRow->pfnHandle)(name, *value);
}

bool CArgParser::Number(std::string_view name, std::string_view value, int nMin, int nMax,
                        const char* pszUnit, int& nOut) {
    const std::optional<int> n = WholeNumber(value, nMin, nMax);
    if (!n)
        return Fail(std::string(name) + " takes whole " + pszUnit + " from " + std::to_string(nMin) + " to " +
                    std::to_string(nMax) + ", not '" + std::string(value) + "'");
    nOut = *n;
    return true;
}

bool CArgParser::Finish() {
    if (m_options.bKeysGiven && m_options.bKeysFromGiven)
        return Fail("give KEYS or --keys-from FILE, not both");
    if (!m_options.bKeysGiven && !m_options.bKeysFromGiven) return Fail("no KEYS given");
    if (m_options.bPlay && m_options.bOutputGiven) return Fail("--play and -o cannot be combined");
    if (m_options.bKeysGiven && m_options.strKeys == "-") {
        m_options.bKeysGiven = false;
        m_options.bKeysFromGiven = true;
        m_options.strKeysFrom = "-";
    }
    return true;
}

bool CArgParser::OnOutput(std::string_view, std::string_view value) {
    m_options.bOutputGiven = true;
    m_options.strOutput = value;
    return true;
}

bool CArgParser::OnKeysFrom(std::string_view, std::string_view value) {
    m_options.bKeysFromGiven = true;
    m_options.strKeysFrom = value;
    return true;
}

bool CArgParser::OnFormat(std::string_view, std::string_view value) {
    if (value == "wav")
        m_options.eFormat = EOutputFormat::WAV;
    else if (value == "raw")
        m_options.eFormat = EOutputFormat::RAW;
    else
        return Fail("unknown format '" + std::string(value) + "' (wav or raw)");
    return true;
}

bool CArgParser::OnSpeed(std::string_view, std::string_view value) {
    for (const SPEED& speed : SPEEDS) {
        if (value != speed.pszName) continue;
        m_options.nToneMs = speed.nToneMs;
        m_options.nGapMs = SPEED_GAP_MS;
        return true;
    }
    return Fail("unknown speed '" + std::string(value) + "' (slow, normal or fast)");
}

bool CArgParser::OnTone(std::string_view name, std::string_view value) {
    m_bToneGiven = true;
    return Number(name, value, MIN_TONE_MS, MAX_MS, "milliseconds", m_nTone);
}

bool CArgParser::OnGap(std::string_view name, std::string_view value) {
    m_bGapGiven = true;
    return Number(name, value, 0, MAX_MS, "milliseconds", m_nGap);
}

bool CArgParser::OnPause(std::string_view name, std::string_view value) {
    return Number(name, value, 0, MAX_MS, "milliseconds", m_options.nPauseMs);
}

bool CArgParser::OnRate(std::string_view name, std::string_view value) {
    return Number(name, value, MIN_RATE, MAX_RATE, "samples per second", m_options.nSampleRate);
}
} // namespace

bool ParseRenderArgs(int argc, char** argv, RENDER_OPTIONS& options, std::string& strError) {
    return CArgParser(options, strError).Parse(argc, argv);
}
