// Options are read in order; a later one overrides an earlier one, except that --tone and
// --gap always override what --speed sets. "--name value" and "--name=value" both work,
// and "-o FILE" also as "-oFILE". "--" ends the options; "-" alone is an operand.
#include "tools/render/RenderOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

// Turns the command line into a filled RENDER_OPTIONS, or into one message saying why it can't be
// used. ParseRenderArgs runs a CArgParser over argv: operands go to Operand, options are looked up
// in ROWS and passed to their handler. Some handlers write the caller's options directly; tone,
// gap, level and twist wait in the parser until the loop ends, because the first two must outrank
// --speed and the last two are worked out together. Finish then checks the combinations. The help
// text repeats ranges and defaults as literals, so a changed constant or default has to be changed
// there too.
const char g_szRenderHelp[] =
    "usage: tonquil-render [OPTIONS] KEYS\n"
    "       tonquil-render [OPTIONS] -                  keys from standard input\n"
    "       tonquil-render [OPTIONS] --keys-from FILE\n"
    "\n"
    "Writes KEYS as DTMF tones with the keypad's own tones: each key's tone, then a\n"
    "gap of silence. The output is a WAV file, a Sun .au file or raw samples, 16-bit\n"
    "linear or G.711 A-law or mu-law; --play sounds it instead.\n"
    "\n"
    "Examples:\n"
    "  tonquil-render --rate 8000 -o number.wav '(030) 123 45 67'\n"
    "  tonquil-render --rate 8000 --encoding alaw --format au -o n.au 5550100\n"
    "  tonquil-render --speed fast --play 159D\n"
    "  tonquil-render --keys-from numbers.txt -o numbers.wav\n"
    "\n"
    "KEYS are 0-9 * # A-D (a-d also). Spaces, tabs, line breaks and - . ( ) / are\n"
    "skipped, so numbers can be written as people write them: 555-0100 or\n"
    "(030) 123 45 67. A comma is a pause. Any other character is refused, named\n"
    "with its position (line and column in a file), and nothing is written.\n"
    "\n"
    "Keys files (--keys-from, and - for standard input) are lists of numbers: each\n"
    "line is one number, and numbers are separated by a pause; blank lines and\n"
    "lines whose first character other than a space is ; are skipped.\n"
    "\n"
    "Sound:\n"
    "  --speed SPEED     slow (500 ms tones), normal (300 ms, the default) or\n"
    "                    fast (160 ms), each tone followed by a 25 ms gap\n"
    "  --tone MS         tone length, 20 to 10000 ms (overrides the speed's)\n"
    "  --gap MS          silence after each tone, 0 to 10000 ms (overrides the\n"
    "                    speed's)\n"
    "  --pause MS        silence for each comma and between the numbers of a keys\n"
    "                    file, 0 to 10000 ms (default 2000)\n"
    "  --rate HZ         samples per second, 8000 to 192000 (default 44200, the\n"
    "                    keypad's own rate, so files match what it plays; telephony\n"
    "                    wants 8000, most other audio 44100 or 48000)\n"
    "  --level DB        the level of each tone in dBm0, -60 to 3.14, where 0 dBm0\n"
    "                    is a sine of peak 22902 (3.14 dB below full scale, G.711's\n"
    "                    reference). Default: the keypad's, a peak of 10000\n"
    "                    (-7.20 dBm0)\n"
    "  --twist DB        the high-group tone this many dB above the low-group one\n"
    "                    (negative: below), -20 to 20 (default 0). A level and twist\n"
    "                    whose two peaks would sum past full scale are refused\n"
    "  --ramp MS         a raised-cosine rise and fall of MS inside each tone, 0 to\n"
    "                    5000 ms, at most half the tone (default 0). Every tone\n"
    "                    starts at a zero crossing of its two sines either way\n"
    "\n"
    "Output:\n"
    "  -o FILE           write FILE; -o - writes standard output even on a\n"
    "                    terminal. Without -o: standard output, unless it is a\n"
    "                    terminal\n"
    "  --format FORMAT   wav (the default), au (Sun audio) or raw (the samples\n"
    "                    alone, no header; 16-bit samples little-endian)\n"
    "  --encoding ENC    s16 (16-bit linear, the default), alaw or ulaw (G.711,\n"
    "                    8 bits a sample)\n"
    "  --play            play through the desktop's sound server instead of\n"
    "                    writing: waits for the sound to start and ends when it\n"
    "                    has all played; with no sound server, exit status 1\n"
    "  --keys-from FILE  read the keys from FILE (- is standard input)\n"
    "  -h, --help        show this text\n"
    "  --version         show the version\n"
    "  --                end of options\n"
    "\n"
    "Receivers: DTMF receivers need not take tones or gaps shorter than 40 ms\n"
    "(ITU-T Q.24); --tone or --gap below that is rendered with a warning.\n"
    "\n"
    "Tones: each of the eight DTMF frequencies is synthesised at the chosen rate,\n"
    "not resampled, as a table of whole sine periods: the fewest periods whose\n"
    "length in whole samples sounds within 0.1% of the standard frequency. So at\n"
    "every rate each tone is within 0.1% of 697, 770, 852, 941, 1209, 1336, 1477\n"
    "or 1633 Hz and repeats without a seam, and a key is two such sines, by\n"
    "default of amplitude 10000, never clipped. Lengths in milliseconds are\n"
    "rounded to the nearest sample.\n"
    "\n"
    "Files: a regular file or a new name is replaced whole: the new file is written\n"
    "beside it and takes its name only when complete, keeping the old file's\n"
    "permission bits, and a file you may not write is refused, as cp refuses it.\n"
    "A file with other names (hard links) is replaced under this name only. A\n"
    "symbolic link is followed. A device, a FIFO or a socket is written in place.\n"
    "If the write fails or the command is ended by a signal, the old file stays as\n"
    "it was and no temporary file is left.\n"
    "\n"
    "Limits: a WAV file holds at most 4 GiB of samples (13.5 hours of 16-bit\n"
    "samples at 44200 Hz): a longer sequence is refused; --format raw and au have\n"
    "no limit. Memory does not grow with the sequence: the samples are made as\n"
    "they are written.\n"
    "\n"
    "Exit status: 0 written or played, 1 could not read, write or play, 2 bad\n"
    "arguments or keys.\n";

namespace {
// Below RECEIVER_MIN_TONE_MS (40) on purpose of range: a tone of 20 to 39 ms is accepted by the
// parser, not refused.
constexpr int MIN_TONE_MS = 20;
// The upper limit shared by --tone, --gap and --pause.
constexpr int MAX_MS = 10000;
constexpr int MIN_RATE = 8000;
constexpr int MAX_RATE = 192000;
constexpr int MAX_DIGITS = 9; // every range fits, nothing overflows
// Half of MAX_MS, because Finish wants the rise and the fall to fit inside the tone: a ramp of
// 5000 ms needs the longest tone, 10000 ms.
constexpr int MAX_RAMP_MS = 5000;
constexpr double MIN_LEVEL_DB = -60.0;
constexpr double MAX_LEVEL_DB = 3.14; // a sine of full scale
constexpr double MAX_TWIST_DB = 20.0;
// Both sines can be near their peaks at the same moment, so it is the sum of the peaks that must
// stay within a 16-bit sample.
constexpr double MAX_SUM_OF_PEAKS = 32767.0; // two sines summed, never clipped
// Counted after a leading plus is taken off; a minus sign and the decimal point count too.
constexpr int MAX_DECIMAL_CHARS = 16;

// A name --speed accepts and its tone length. The gap has no column here because OnSpeed sets
// SPEED_GAP_MS whichever row matches.
struct SPEED {
    const char* pszName;
    int nToneMs;
};
// The replay speeds; every one has a 25 ms gap.
constexpr SPEED SPEEDS[] = {{"slow", 500}, {"normal", 300}, {"fast", 160}};
// Equal to the default of nGapMs, as 300 is to that of nToneMs, so --speed normal gives the same
// timing as no --speed.
constexpr int SPEED_GAP_MS = 25;

// Digits only: a sign, a space or a unit makes it fail, as does an empty string. The length is
// checked before the loop, so n reaches 999999999 at most, which an int holds. Leading zeros count
// as digits: 0300 is 300, but ten digits are refused whatever their value.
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

// A decimal number such as -7.5 or +3 within [dMin, dMax].
std::optional<double> DecimalNumber(std::string_view sv, double dMin, double dMax) {
    // std::from_chars reads a minus sign but not a plus, so the plus is removed first.
    if (sv.starts_with('+')) sv.remove_prefix(1);
    if (sv.empty() || sv.size() > MAX_DECIMAL_CHARS || sv[0] == '+') return std::nullopt;
    double d = 0.0;
    // The fixed format reads no exponent: for 1e1 the parse stops at the e, and the test of pEnd
    // below refuses the rest.
    const auto [pEnd, error] = std::from_chars(sv.data(), sv.data() + sv.size(), d, std::chars_format::fixed);
    // The range test is negated as a whole so that NaN, which from_chars can read and which fails
    // every comparison, is refused as well.
    if (error != std::errc() || pEnd != sv.data() + sv.size() || !(d >= dMin && d <= dMax))
        return std::nullopt;
    return d;
}

// A number for a message, at most six significant digits and no trailing zeros: -7.50 is shown as
// -7.5. Used for the values FinishLevels reports.
std::string Shown(double d) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%g", d);
    return sz;
}

// One accepted word and the enum value it stands for; Choose searches an array of these.
template <typename T> struct CHOICE {
    const char* pszName;
    T value;
};
// Choose names the entries in this order when it refuses a word. The comparison is exact, so WAV
// in capitals is refused.
constexpr CHOICE<EOutputFormat> FORMATS[] = {
    {"wav", EOutputFormat::WAV}, {"raw", EOutputFormat::RAW}, {"au", EOutputFormat::AU}};
constexpr CHOICE<ESampleEncoding> ENCODINGS[] = {
    {"s16", ESampleEncoding::S16}, {"alaw", ESampleEncoding::ALAW}, {"ulaw", ESampleEncoding::ULAW}};

// Reads the arguments in order into the options, stopping at the first error.
class CArgParser {
public:
    // Keeps references to both arguments, so they must outlive the parser. Fields of options that
    // no argument touches keep what the caller had in them.
    CArgParser(RENDER_OPTIONS& options, std::string& strError) : m_options(options), m_strError(strError) {}
    bool Parse(int argc, char** argv);

    // One row per option: its name, whether it takes a value, and what it sets.
    struct OPTION_ROW {
        std::string_view svName;
        // Decides in Option whether the following argument is consumed. When false, a value
        // attached with = is an error.
        bool bTakesValue;
        // Returns false only after Fail has set the message. The name arrives without any =value,
        // ready to be quoted in that message; the value is empty for options that take none.
        bool (CArgParser::*pfnHandle)(std::string_view name, std::string_view value);
    };
    // Declared without a bound, so the definition has to come before Option, whose range-for needs
    // the size.
    static const OPTION_ROW ROWS[];

private:
    // Returns false so that a caller can write return Fail(...), and the false travels up through
    // Option or Finish to Parse and out of ParseRenderArgs.
    bool Fail(const std::string& str) {
        m_strError = str;
        return false;
    }
    bool Operand(std::string_view arg);
    bool Option(std::string_view arg, int argc, char** argv, int& i);
    bool Number(std::string_view name, std::string_view value, int nMin, int nMax, const char* pszUnit,
                int& nOut);
    bool Decimal(std::string_view name, std::string_view value, double dMin, double dMax,
                 std::optional<double>& dOut);
    // The value whose name is value, from a table of choices; refused naming them all.
    template <typename T, std::size_t N>
    bool Choose(std::string_view value, const CHOICE<T> (&choices)[N], const char* pszWhat, T& out) {
        // The list is built while searching and is thrown away on a match. N is deduced from the
        // array, so the last entry is known and gets " or " before it: --format mp3 gives "unknown
        // format 'mp3' (wav, raw or au)". On a refusal out is left alone.
        std::string strNames;
        for (const CHOICE<T>& choice : choices) {
            if (value == choice.pszName) {
                out = choice.value;
                return true;
            }
            strNames += (strNames.empty()             ? ""
                         : &choice == &choices[N - 1] ? " or "
                                                      : ", ") +
                        std::string(choice.pszName);
        }
        return Fail("unknown " + std::string(pszWhat) + " '" + std::string(value) + "' (" + strNames + ")");
    }
    bool Finish();
    bool FinishLevels();

    // The assignment's own value, true, is the handler's success result; OnVersion and OnPlay do
    // the same.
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
    bool OnRamp(std::string_view name, std::string_view value);
    bool OnLevel(std::string_view name, std::string_view value);
    bool OnTwist(std::string_view name, std::string_view value);
    bool OnEncoding(std::string_view, std::string_view value);

    RENDER_OPTIONS& m_options;
    std::string& m_strError;
    // --tone and --gap override the speed wherever they stand, so they are applied last.
    bool m_bToneGiven{false};
    bool m_bGapGiven{false};
    // Means something only when m_bToneGiven is set; the same holds for m_nGap and m_bGapGiven.
    int m_nTone{0};
    int m_nGap{0};
    // Empty means not given, which differs from 0: --level 0 asks for a peak of 22902, while no
    // --level leaves the default 10000.
    std::optional<double> m_dLevel;
    std::optional<double> m_dTwist;
    // With m_bEncodingGiven, lets Finish tell an explicit --format wav from the default, which the
    // enum value alone can't show.
    bool m_bFormatGiven{false};
    bool m_bEncodingGiven{false};
};

// Adding an option takes a row here and a handler with the shared signature. Names must match in
// full, as Option accepts no abbreviations, and two rows may share a handler, as --help and -h do.
const CArgParser::OPTION_ROW CArgParser::ROWS[] = {
    {"--help", false, &CArgParser::OnHelp},       {"-h", false, &CArgParser::OnHelp},
    {"--version", false, &CArgParser::OnVersion}, {"--play", false, &CArgParser::OnPlay},
    {"-o", true, &CArgParser::OnOutput},          {"--keys-from", true, &CArgParser::OnKeysFrom},
    {"--format", true, &CArgParser::OnFormat},    {"--speed", true, &CArgParser::OnSpeed},
    {"--tone", true, &CArgParser::OnTone},        {"--gap", true, &CArgParser::OnGap},
    {"--pause", true, &CArgParser::OnPause},      {"--rate", true, &CArgParser::OnRate},
    {"--ramp", true, &CArgParser::OnRamp},        {"--level", true, &CArgParser::OnLevel},
    {"--twist", true, &CArgParser::OnTwist},      {"--encoding", true, &CArgParser::OnEncoding},
};

// Walks argv once from index 1, past the program name. Option advances i itself when it takes the
// next argument as a value, so that argument isn't looked at again.
bool CArgParser::Parse(int argc, char** argv) {
    bool bOptionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The test for an empty argument must come before arg[0] is read. An empty argument
        // therefore counts as an operand, and Finish sees KEYS as given.
        if (bOptionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (!Operand(arg)) return false;
            continue;
        }
        if (arg == "--") {
            bOptionsEnded = true;
            continue;
        }
        if (!Option(arg, argc, argv, i)) return false;
        // Leaves at once, without Finish, so --help works with no KEYS. Arguments after it are not
        // read, but an error in one before it has already ended the parse.
        if (m_options.bHelp || m_options.bVersion) return true;
    }
    // Done after the loop so that order doesn't matter: --tone 200 --speed fast first sets 160 ms,
    // and the 200 replaces it here. It must also precede Finish, which compares the ramp with the
    // final tone length.
    if (m_bToneGiven) m_options.nToneMs = m_nTone;
    if (m_bGapGiven) m_options.nGapMs = m_nGap;
    m_options.bToneGiven = m_bToneGiven;
    m_options.bGapGiven = m_bGapGiven;
    return Finish();
}

// Stores the single KEYS argument without checking its characters. A lone - is stored like the
// rest, and Finish turns it into standard input.
bool CArgParser::Operand(std::string_view arg) {
    if (m_options.bKeysGiven)
        return Fail("one KEYS argument only (quote a number that has spaces: '555 0100')");
    m_options.bKeysGiven = true;
    m_options.strKeys = arg;
    return true;
}

// Splits an argument into name and value, finds its row and calls the handler. The value is
// optional so that --name= (given, but empty) stays distinct from --name, which takes the next
// argument.
bool CArgParser::Option(std::string_view arg, int argc, char** argv, int& i) {
    std::string_view name = arg;
    std::optional<std::string_view> value;
    // Splits at the first =, so a value may contain more of them: --keys-from=a=b reads the file
    // a=b.
    if (const std::size_t nEq = arg.find('='); arg.starts_with("--") && nEq != std::string_view::npos) {
        name = arg.substr(0, nEq);
        value = arg.substr(nEq + 1);
    } else if (arg.starts_with("-o") && arg.size() > 2) {
        // Everything after -o is the file name as it stands, so -oa=b.wav writes a=b.wav.
        name = "-o";
        value = arg.substr(2);
    }
    const OPTION_ROW* pRow = nullptr;
    for (const OPTION_ROW& row : ROWS)
        if (row.svName == name) pRow = &row;
    // The hint is for numbers such as -555, which look like options; long names don't get it.
    if (!pRow)
        return Fail("unknown option '" + std::string(arg) + "'" +
                    (arg.starts_with("--") ? "" : " (put -- before KEYS that begin with '-')"));
    if (!pRow->bTakesValue) {
        if (value) return Fail(std::string(name) + " takes no value");
        return (this->*pRow->pfnHandle)(name, {});
    }
    if (!value) {
        if (i + 1 >= argc) return Fail(std::string(name) + " needs a value");
        // Taken whatever it begins with: that is what lets --level -7.5 and -o - work. It also
        // means that in --tone --play the word --play becomes the tone's value and is refused as a
        // number.
        value = argv[++i];
    }
    return (this->*pRow->pfnHandle)(name, *value);
}

// Sets nOut only when the value is good; otherwise the message names the option, the unit, the
// range and the value, as in "--gap takes whole milliseconds from 0 to 10000, not '5s'".
bool CArgParser::Number(std::string_view name, std::string_view value, int nMin, int nMax,
                        const char* pszUnit, int& nOut) {
    const std::optional<int> n = WholeNumber(value, nMin, nMax);
    if (!n)
        return Fail(std::string(name) + " takes whole " + pszUnit + " from " + std::to_string(nMin) + " to " +
                    std::to_string(nMax) + ", not '" + std::string(value) + "'");
    nOut = *n;
    return true;
}

bool CArgParser::Decimal(std::string_view name, std::string_view value, double dMin, double dMax,
                         std::optional<double>& dOut) {
    // Unlike Number, this overwrites dOut even on failure, leaving it empty; the parse ends there,
    // so the empty value isn't used.
    dOut = DecimalNumber(value, dMin, dMax);
    if (!dOut) {
        char szRange[64];
        std::snprintf(szRange, sizeof szRange, "%g to %g", dMin, dMax);
        return Fail(std::string(name) + " takes a number of dB from " + szRange + ", not '" +
                    std::string(value) + "'");
    }
    return true;
}

// The two tones' peaks from --level and --twist; refused when their sum would clip.
bool CArgParser::FinishLevels() {
    // With neither option the peaks already in m_options stay as they are.
    if (!m_dLevel && !m_dTwist) return true;
    // Decibels to amplitude: --level -6 gives 22902 * 10^(-6/20), about 11478. With --twist 2 the
    // column peak is that times 10^(2/20), about 14450, and the sum, 25928, passes.
    const double dRow = m_dLevel ? DBM0_PEAK * std::pow(10.0, *m_dLevel / 20.0) : DEFAULT_TONE_PEAK;
    const double dTwist = m_dTwist.value_or(0.0);
    const double dColumn = dRow * std::pow(10.0, dTwist / 20.0);
    // Level -3 with twist 3 gives 16213 + 22902 = 39115 and blames the twist, since 2 * 16213
    // would fit. Level 0 with twist -3 has the same sum but blames the level, since 2 * 22902
    // wouldn't fit. Level 0 with twist -20 passes at 25192: a negative twist makes room for a
    // higher level.
    if (dRow + dColumn > MAX_SUM_OF_PEAKS) {
        char szWhy[160];
        std::snprintf(szWhy, sizeof szWhy, "the two tones' peaks would sum to %.0f, above %.0f",
                      dRow + dColumn, MAX_SUM_OF_PEAKS);
        const std::string strLevel = m_dLevel ? "--level " + Shown(*m_dLevel) : "the default level";
        // The level is to blame when it clips with no twist; else the twist is.
        if (m_dTwist && 2.0 * dRow <= MAX_SUM_OF_PEAKS)
            return Fail("--twist " + Shown(dTwist) + " clips at " + strLevel + ": " + szWhy);
        return Fail(strLevel + (m_dTwist ? " clips even with no twist: " : " clips: ") + szWhy +
                    " (with no twist, -2.91 dBm0 is the most)");
    }
    m_options.dRowPeak = dRow;
    m_options.dColumnPeak = dColumn;
    return true;
}

// Checks what no single option can decide, and reports the first conflict found. The tone length
// must be final by now, so Parse copies --tone in first.
bool CArgParser::Finish() {
    if (!FinishLevels()) return false;
    // Equality is allowed: the default 300 ms tone takes a ramp of up to 150 ms.
    if (2 * m_options.nRampMs > m_options.nToneMs)
        return Fail("--ramp " + std::to_string(m_options.nRampMs) + " needs tones of at least " +
                    std::to_string(2 * m_options.nRampMs) +
                    " ms (the rise and the fall lie inside the tone)");
    if (m_options.bPlay && (m_bFormatGiven || m_bEncodingGiven))
        return Fail("--play plays 16-bit samples; --format and --encoding are for files");
    // Has to come before - is rewritten below, which sets bKeysFromGiven: that way KEYS of -
    // beside --keys-from is still caught as two sources.
    if (m_options.bKeysGiven && m_options.bKeysFromGiven)
        return Fail("give KEYS or --keys-from FILE, not both");
    if (!m_options.bKeysGiven && !m_options.bKeysFromGiven) return Fail("no KEYS given");
    if (m_options.bPlay && m_options.bOutputGiven) return Fail("--play and -o cannot be combined");
    // From here on exactly one of the two flags is set, and standard input has one form, a keys
    // file named -, however it was asked for.
    if (m_options.bKeysGiven && m_options.strKeys == "-") {
        m_options.bKeysGiven = false;
        m_options.bKeysFromGiven = true;
        m_options.strKeysFrom = "-";
    }
    return true;
}

// A second -o is an error, not an override, and so is a second --keys-from. The name - is stored
// unchanged for the code that opens the output.
bool CArgParser::OnOutput(std::string_view, std::string_view value) {
    if (m_options.bOutputGiven) return Fail("-o given twice: one output only");
    if (value.empty()) return Fail("-o needs a file name (or - for standard output)");
    m_options.bOutputGiven = true;
    m_options.strOutput = value;
    return true;
}

bool CArgParser::OnKeysFrom(std::string_view, std::string_view value) {
    if (m_options.bKeysFromGiven) return Fail("--keys-from given twice: one keys file only");
    if (value.empty()) return Fail("--keys-from needs a file name (or - for standard input)");
    m_options.bKeysFromGiven = true;
    m_options.strKeysFrom = value;
    return true;
}

// The flag is set before the word is checked; a bad word ends the parse, so the flag then has no
// effect.
bool CArgParser::OnFormat(std::string_view, std::string_view value) {
    m_bFormatGiven = true;
    return Choose(value, FORMATS, "format", m_options.eFormat);
}

bool CArgParser::OnEncoding(std::string_view, std::string_view value) {
    m_bEncodingGiven = true;
    return Choose(value, ENCODINGS, "encoding", m_options.eEncoding);
}

bool CArgParser::OnLevel(std::string_view name, std::string_view value) {
    return Decimal(name, value, MIN_LEVEL_DB, MAX_LEVEL_DB, m_dLevel);
}

bool CArgParser::OnTwist(std::string_view name, std::string_view value) {
    return Decimal(name, value, -MAX_TWIST_DB, MAX_TWIST_DB, m_dTwist);
}

bool CArgParser::OnRamp(std::string_view name, std::string_view value) {
    return Number(name, value, 0, MAX_RAMP_MS, "milliseconds", m_options.nRampMs);
}

// Writes tone and gap straight into the options, so a later --speed replaces both values of an
// earlier one; --tone and --gap are put over them at the end of Parse.
bool CArgParser::OnSpeed(std::string_view, std::string_view value) {
    for (const SPEED& speed : SPEEDS) {
        if (value != speed.pszName) continue;
        m_options.nToneMs = speed.nToneMs;
        m_options.nGapMs = SPEED_GAP_MS;
        return true;
    }
    return Fail("unknown speed '" + std::string(value) + "' (slow, normal or fast)");
}

// Goes to m_nTone, not to the options, where a later --speed would overwrite it.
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

// The parser lives only for this call. On false, options may already hold values from the
// arguments before the error, so the caller shouldn't use them.
bool ParseRenderArgs(int argc, char** argv, RENDER_OPTIONS& options, std::string& strError) {
    return CArgParser(options, strError).Parse(argc, argv);
}
