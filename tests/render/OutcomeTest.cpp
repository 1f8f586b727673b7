// tonquil-render's command lines and what each one does: exit status, message, and the
// bytes it writes, to every kind of target -o can name. After every row the folder holds
// exactly what it held before (no temporary file is ever left) and the target is still
// the kind of file it was; a refused or failed run leaves an old file as it was.
#include "tests/support/RenderRun.h"
#include "tests/support/TempFolder.h"
#include "tone/DtmfPlayer.h"
#include "tone/KeySynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// What -o OUT names when the row runs.
enum class ETarget {
    NEW_NAME,       // nothing yet
    REGULAR,        // a file holding OLD, mode 0640
    READ_ONLY,      // a file holding OLD, mode 0444 (root may replace it, as with cp)
    NOT_WRITABLE,   // root's file holding OLD, mode 0644, in a folder of nobody's; run as nobody
    SYMLINK,        // a link to real.wav, a file holding OLD, mode 0600
    DANGLING_LINK,  // a link to nothing
    FOLDER,         // a folder
    FIFO,           // a FIFO with a reader
    CHAR_DEVICE,    // a null device node (c 1 3)
    SOCKET,         // a listening stream socket with a reader
    FULL_DISK,      // a file holding OLD on a 64 KiB file system
    MISSING_FOLDER, // a name in a folder that does not exist
};

// How the row's input text reaches the program.
enum class EInput {
    PIPE,       // standard input is a pipe
    STDIN_FILE, // standard input is a file
    KEY_FILE,   // the file KEYFILE (standard input is an empty pipe)
    TERMINAL,   // standard input an empty pipe, standard output a terminal
};

// COutcomeRow::Old writes this into a target that exists before the run. CheckTheFolder looks for
// it again after a failed run, and the test takes it as proof that nothing was written.
const std::string OLD = "old contents";

// A piece of the expected output.
struct PIECE {
    std::vector<std::string> args{}; // what the program writes for these, or else
    std::size_t nZeroBytes{0};       // this many zero bytes, or else (nRate != 0)
    int nRate{0};                    // the raw samples of strKeys at nRate, made here
    std::string strKeys{};
    // Tone and gap lengths count samples, not milliseconds: 100 ms at 44200 Hz is 4420.
    std::size_t nTone{0};
    std::size_t nGap{0};
};

// Pieces are joined end to end, so each must be bare samples; a WAV header from the second piece
// would otherwise land in the middle of the expected bytes.
PIECE Raw(std::vector<std::string> args) {
    args.insert(args.begin(), {"--format", "raw"});
    return {.args = args};
}
// This counts bytes, so rows double the sample count for 16-bit audio. A 2 s pause at 44200 Hz is
// 88400 samples, hence 2 * 88400.
PIECE Zeros(std::size_t nBytes) { return {.nZeroBytes = nBytes}; }
PIECE Synth(int nRate, std::string strKeys, std::size_t nTone, std::size_t nGap) {
    return {.nRate = nRate, .strKeys = std::move(strKeys), .nTone = nTone, .nGap = nGap};
}

struct EXPECTED {
    bool bWritten{false}; // false: nothing is written
    std::size_t nSize{0}; // with nDigest: the bytes' length and digest, or else
    std::uint64_t nDigest{0};
    std::vector<PIECE> pieces; // the bytes are these pieces one after another
};

// Leaving pieces empty is what makes the test compare length and digest instead of building the
// expected bytes.
EXPECTED Bytes(std::size_t nSize, std::uint64_t nDigest) { return {true, nSize, nDigest, {}}; }
EXPECTED SameAs(std::vector<PIECE> pieces) { return {true, 0, 0, std::move(pieces)}; }
// The expected bytes come from a second run of the program with these arguments, so such a row
// shows that two command lines are equivalent; the rows built with Bytes pin the actual output.
EXPECTED SameAs(std::vector<std::string> args) {
    return SameAs(std::vector<PIECE>{{.args = std::move(args)}});
}

// Rows name their fields with designated initialisers, which must follow the order of declaration
// here. A row that names no target or input gets a new name and an empty pipe.
struct OUTCOME {
    const char* pszCase{};
    std::vector<std::string> args{}; // OUT, KEYFILE and ROW stand for the row's paths
    ETarget eTarget{ETarget::NEW_NAME};
    EInput eInput{EInput::PIPE};
    std::string strInput{};
    int nStatus{0};
    // This is matched as a part of standard error, so a row may give just the telling words. ROW
    // in it is replaced by the row's folder first.
    std::string strMessage{};               // in standard error; empty: nothing is said
    EXPECTED output{};                      // in OUT's target, or on standard output when there is no -o
    std::vector<std::string> environment{}; // NAME=VALUE for the run
};

// The output of these command lines, pinned byte for byte: the keypad's tones at its
// level, each started at the zero crossing of its two sines.
constexpr std::size_t FAST_D_SIZE = 16398;
// The 16398 bytes are a 44-byte header and 8177 two-byte samples: 7072 of tone (160 ms at 44200
// Hz) and 1105 of gap (25 ms).
constexpr std::uint64_t FAST_D_DIGEST = 0xd84d9924b8d24c30ull;
// The rows about kinds of target share this command, so that the target is what differs between
// them.
const std::vector<std::string> FAST_D = {"--speed", "fast", "-o", "OUT", "D"};
// 92,544 slow keys are as many as a WAV file can hold (4,294,967,040 bytes of samples).
const std::string LONGEST_WAV(92544, '1');
// A slow key takes 46,410 bytes: 22,100 samples of tone and 1,105 of gap, two bytes each. One key
// more than the longest file passes 4,294,967,295, the largest number a 32-bit size field can
// hold.
const std::string TOO_LONG_FOR_WAV(92545, '1');

// The table copies FAST_D and the long key strings while static objects are initialised. That runs
// in order of definition within a source file, so those constants must stay above it.
const OUTCOME g_outcomes[] = {
    // The default output, as it has always been.
    {.pszCase = "slow",
     .args = {"--speed", "slow", "-o", "OUT", "123A456B789C*0#D"},
     .output = Bytes(742604, 0x210caf83e5910734ull)},
    {.pszCase = "normal",
     .args = {"--speed", "normal", "-o", "OUT", "123A456B789C*0#D"},
     .output = Bytes(459724, 0xbf346d5355b9dd24ull)},
    {.pszCase = "fast",
     .args = {"--speed", "fast", "-o", "OUT", "123A456B789C*0#D"},
     .output = Bytes(261708, 0x6c6e61e282498421ull)},
    {.pszCase = "default speed, standard output",
     .args = {"5a#"},
     .output = Bytes(86234, 0x39dd358697513dddull)},
    {.pszCase = "one fast key", .args = FAST_D, .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},

    // Numbers as people write them.
    {.pszCase = "dashes", .args = {"555-0100"}, .output = SameAs({"5550100"})},
    {.pszCase = "brackets and spaces", .args = {"(030) 123 45 67"}, .output = SameAs({"0301234567"})},
    {.pszCase = "dots, slashes, tabs", .args = {"1.2/3\t4"}, .output = SameAs({"1234"})},
    {.pszCase = "lower-case letters", .args = {"abcd"}, .output = SameAs({"ABCD"})},
    {.pszCase = "after --", .args = {"--", "-12"}, .output = SameAs({"12"})},
    // Keys files and standard input: a number a line, a pause between numbers.
    {.pszCase = "standard input, a pipe",
     .args = {"-"},
     .strInput = "12\n(34)\r\n",
     .output = SameAs({"12,34"})},
    {.pszCase = "standard input, a file",
     .args = {"-"},
     .eInput = EInput::STDIN_FILE,
     .strInput = "12\n(34)\n",
     .output = SameAs({"12,34"})},
    {.pszCase = "a key file",
     .args = {"--keys-from", "KEYFILE"},
     .eInput = EInput::KEY_FILE,
     .strInput = "\xEF\xBB\xBF"
                 "12\n34\n",
     .output = SameAs({"12,34"})},
    {.pszCase = "comments and blank lines hold no number",
     .args = {"--pause", "300", "--keys-from", "KEYFILE"},
     .eInput = EInput::KEY_FILE,
     .strInput = "; office\n555-0100\n\n  ;home: \xFF #9\n \t\n(030) 1,2\n;",
     .output = SameAs({"--pause", "300", "5550100,0301,2"})},
    {.pszCase = "a number of pauses alone is a number",
     .args = {"--format", "raw", "--pause", "100", "-"},
     .strInput = "1\n,\n2",
     .output = SameAs({Raw({"1"}), Zeros(3 * 2 * 4420), Raw({"2"})})},
    {.pszCase = "a comma pauses 2 s",
     .args = {"--format", "raw", "1,2"},
     .output = SameAs({Raw({"1"}), Zeros(2 * 88400), Raw({"2"})})},
    {.pszCase = "--pause",
     .args = {"--format=raw", "--pause", "500", "1,,2"},
     .output = SameAs({Raw({"1"}), Zeros(2 * 2 * 22100), Raw({"2"})})},

    // Timing and rate.
    {.pszCase = "40 ms tones at 8000 Hz",
     .args = {"--format", "raw", "--rate", "8000", "--tone", "40", "--gap", "0", "15"},
     .strMessage = "warning: gaps of 0 ms are shorter than the 40 ms DTMF receivers must take",
     .output = SameAs({Synth(8000, "15", 320, 0)})},
    {.pszCase = "20 ms tones and gaps are rendered with one warning",
     .args = {"--format", "raw", "--rate", "8000", "--tone", "20", "--gap", "20", "1"},
     .strMessage = "warning: tones of 20 ms and gaps of 20 ms are shorter than the 40 ms",
     .output = SameAs({Synth(8000, "1", 160, 160)})},
    {.pszCase = "a tone longer than a second",
     .args = {"--format", "raw", "--tone", "1500", "--gap", "100", "D"},
     .output = SameAs({Synth(44200, "D", 66300, 4420)})},
    {.pszCase = "--tone overrides the speed after it",
     .args = {"--format", "raw", "--tone", "100", "--speed", "slow", "7"},
     .output = SameAs({Synth(44200, "7", 4420, 1105)})},
    {.pszCase = "--gap overrides the speed",
     .args = {"--format", "raw", "--speed", "fast", "--gap", "0", "7"},
     .strMessage = "warning: gaps of 0 ms",
     .output = SameAs({Synth(44200, "7", 7072, 0)})},
    {.pszCase = "half a sample rounds up",
     .args = {"--format", "raw", "--rate", "44100", "--tone", "25", "1"},
     .strMessage = "warning: tones of 25 ms",
     .output = SameAs({Synth(44100, "1", 1103, 1103)})},
    {.pszCase = "the longest tone and gap at the highest rate",
     .args = {"--format", "raw", "--rate", "192000", "--tone", "10000", "--gap", "10000", "1"},
     .output = SameAs({Synth(192000, "1", 1920000, 1920000)})},

    // Refused, with nothing written.
    {.pszCase = "a letter",
     .args = {"-o", "OUT", "12E4"},
     .nStatus = 2,
     .strMessage = "'E' at position 3 is not a key"},
    {.pszCase = "the stop key",
     .args = {"-o", "OUT", "1_2"},
     .nStatus = 2,
     .strMessage = "'_' at position 2 is not a key"},
    {.pszCase = "a plus",
     .args = {"-o", "OUT", "+49 30"},
     .nStatus = 2,
     .strMessage = "'+' at position 1 is not a key"},
    {.pszCase = "a stray byte",
     .args = {"-o", "OUT", "9\x80"},
     .nStatus = 2,
     .strMessage = "0x80 at position 2 is not a key"},
    {.pszCase = "a letter beyond ASCII",
     .args = {"-o", "OUT", "12\xC3\xA9"},
     .nStatus = 2,
     .strMessage = "'\xC3\xA9' at position 3"},
    {.pszCase = "in a key file",
     .args = {"-o", "OUT", "--keys-from", "KEYFILE"},
     .eInput = EInput::KEY_FILE,
     .strInput = "12\n3x4\n",
     .nStatus = 2,
     .strMessage = "'x' at line 2, column 2 of '"},
    {.pszCase = "on standard input",
     .args = {"-o", "OUT", "-"},
     .strInput = "1\n\n  2;",
     .nStatus = 2,
     .strMessage = "';' at line 3, column 4 of standard input"},
    {.pszCase = "a comment begins with ';', not '#'",
     .args = {"-o", "OUT", "--keys-from", "KEYFILE"},
     .eInput = EInput::KEY_FILE,
     .strInput = "# office\n",
     .nStatus = 2,
     .strMessage = "'o' at line 1, column 3 of '"},
    {.pszCase = "empty", .args = {"-o", "OUT", ""}, .nStatus = 2, .strMessage = "no keys in KEYS"},
    {.pszCase = "nothing but separators",
     .args = {"-o", "OUT", "() ."},
     .nStatus = 2,
     .strMessage = "no keys in KEYS"},
    {.pszCase = "empty standard input",
     .args = {"-o", "OUT", "-"},
     .nStatus = 2,
     .strMessage = "no keys in standard input"},
    {.pszCase = "no KEYS", .args = {"-o", "OUT"}, .nStatus = 2, .strMessage = "no KEYS given"},
    {.pszCase = "two KEYS",
     .args = {"-o", "OUT", "555", "0100"},
     .nStatus = 2,
     .strMessage = "one KEYS argument only"},
    {.pszCase = "KEYS and a key file",
     .args = {"-o", "OUT", "--keys-from", "KEYFILE", "1"},
     .eInput = EInput::KEY_FILE,
     .strInput = "1",
     .nStatus = 2,
     .strMessage = "not both"},
    {.pszCase = "a missing key file",
     .args = {"-o", "OUT", "--keys-from", "ROW/none.txt"},
     .nStatus = 1,
     .strMessage = "cannot read 'ROW/none.txt': No such file or directory"},
    {.pszCase = "no value", .args = {"-o"}, .nStatus = 2, .strMessage = "-o needs a value"},
    {.pszCase = "an empty output name",
     .args = {"-o", "", "1"},
     .nStatus = 2,
     .strMessage = "-o needs a file name"},
    {.pszCase = "two outputs",
     .args = {"-o", "OUT", "-o", "ROW/other.wav", "1"},
     .nStatus = 2,
     .strMessage = "-o given twice"},
    {.pszCase = "two key files",
     .args = {"--keys-from", "KEYFILE", "--keys-from", "KEYFILE", "-o", "OUT"},
     .eInput = EInput::KEY_FILE,
     .strInput = "1",
     .nStatus = 2,
     .strMessage = "--keys-from given twice"},
    {.pszCase = "a level that clips",
     .args = {"-o", "OUT", "--level", "-2.5", "1"},
     .nStatus = 2,
     .strMessage = "--level -2.5 clips: the two tones' peaks would sum to 34348, above 32767"},
    {.pszCase = "a level that clips whatever the twist",
     .args = {"-o", "OUT", "--level", "3.14", "--twist", "-3", "1"},
     .nStatus = 2,
     .strMessage = "--level 3.14 clips even with no twist: the two tones' peaks"},
    {.pszCase = "a twist that clips",
     .args = {"-o", "OUT", "--level", "-4", "--twist", "+3", "1"},
     .nStatus = 2,
     .strMessage = "--twist 3 clips at --level -4"},
    {.pszCase = "a twist that clips at the default level",
     .args = {"-o", "OUT", "--twist", "10.5", "1"},
     .nStatus = 2,
     .strMessage = "--twist 10.5 clips at the default level"},
    {.pszCase = "a level that is no number",
     .args = {"-o", "OUT", "--level", "-7dB", "1"},
     .nStatus = 2,
     .strMessage = "--level takes a number of dB from -60 to 3.14, not '-7dB'"},
    {.pszCase = "a ramp longer than half the tone",
     .args = {"-o", "OUT", "--speed", "fast", "--ramp", "81", "1"},
     .nStatus = 2,
     .strMessage = "--ramp 81 needs tones of at least 162 ms"},
    {.pszCase = "an unknown encoding",
     .args = {"-o", "OUT", "--encoding", "gsm", "1"},
     .nStatus = 2,
     .strMessage = "unknown encoding 'gsm' (s16, alaw or ulaw)"},
    {.pszCase = "an encoding to play",
     .args = {"--play", "--encoding", "alaw", "1"},
     .nStatus = 2,
     .strMessage = "--play plays 16-bit samples"},
    {.pszCase = "unknown option",
     .args = {"-o", "OUT", "--loud", "1"},
     .nStatus = 2,
     .strMessage = "unknown option '--loud'"},
    {.pszCase = "a number that looks like an option",
     .args = {"-o", "OUT", "-12"},
     .nStatus = 2,
     .strMessage = "unknown option '-12' (put -- before KEYS that begin with '-')"},
    {.pszCase = "unknown speed",
     .args = {"-o", "OUT", "--speed", "medium", "1"},
     .nStatus = 2,
     .strMessage = "unknown speed 'medium'"},
    {.pszCase = "unknown format",
     .args = {"-o", "OUT", "--format", "mp3", "1"},
     .nStatus = 2,
     .strMessage = "unknown format 'mp3'"},
    {.pszCase = "rate too low",
     .args = {"-o", "OUT", "--rate", "7999", "1"},
     .nStatus = 2,
     .strMessage = "--rate takes whole samples per second from 8000 to 192000, not '7999'"},
    {.pszCase = "rate too high",
     .args = {"-o", "OUT", "--rate=192001", "1"},
     .nStatus = 2,
     .strMessage = "not '192001'"},
    {.pszCase = "tone too short",
     .args = {"-o", "OUT", "--tone", "19", "1"},
     .nStatus = 2,
     .strMessage = "--tone takes whole milliseconds from 20 to 10000, not '19'"},
    {.pszCase = "tone too long",
     .args = {"-o", "OUT", "--tone", "10001", "1"},
     .nStatus = 2,
     .strMessage = "not '10001'"},
    {.pszCase = "negative gap",
     .args = {"-o", "OUT", "--gap", "-1", "1"},
     .nStatus = 2,
     .strMessage = "--gap takes whole milliseconds"},
    {.pszCase = "pause with a unit",
     .args = {"-o", "OUT", "--pause", "2s", "1"},
     .nStatus = 2,
     .strMessage = "not '2s'"},
    {.pszCase = "a flag with a value",
     .args = {"-o", "OUT", "--play=yes", "1"},
     .nStatus = 2,
     .strMessage = "--play takes no value"},
    {.pszCase = "play and -o",
     .args = {"-o", "OUT", "--play", "1"},
     .nStatus = 2,
     .strMessage = "--play and -o cannot be combined"},
    {.pszCase = "longer than a WAV file holds",
     .args = {"--speed", "slow", "-o", "OUT", TOO_LONG_FOR_WAV},
     .nStatus = 2,
     .strMessage = "longer than a WAV file can hold (4 GiB of samples); use --format raw"},
    {.pszCase = "binary onto a terminal",
     .args = {"1"},
     .eInput = EInput::TERMINAL,
     .nStatus = 2,
     .strMessage =
         "will not write binary audio to a terminal: give -o FILE, or -o - to write it there anyway"},
    {.pszCase = "play with no sound server",
     .args = {"--play", "1"},
     .nStatus = 1,
     .strMessage = "cannot play: no sound server answers",
     .environment = {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:ROW/no-server"}},
    {.pszCase = "onto a terminal when asked",
     .args = {"-o", "-", "--speed", "fast", "D"},
     .eInput = EInput::TERMINAL,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},

    // Where -o writes.
    {.pszCase = "a new name",
     .args = FAST_D,
     .eTarget = ETarget::NEW_NAME,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a regular file",
     .args = FAST_D,
     .eTarget = ETarget::REGULAR,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a read-only file, as root",
     .args = FAST_D,
     .eTarget = ETarget::READ_ONLY,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a file nobody may not write",
     .args = FAST_D,
     .eTarget = ETarget::NOT_WRITABLE,
     .nStatus = 1,
     .strMessage = "cannot write 'ROW/out.wav': Permission denied"},
    {.pszCase = "a symbolic link",
     .args = FAST_D,
     .eTarget = ETarget::SYMLINK,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a link to nothing",
     .args = FAST_D,
     .eTarget = ETarget::DANGLING_LINK,
     .nStatus = 1,
     .strMessage = "cannot write 'ROW/out.wav': it is a symbolic link to nothing"},
    {.pszCase = "a folder",
     .args = FAST_D,
     .eTarget = ETarget::FOLDER,
     .nStatus = 1,
     .strMessage = "cannot write 'ROW/out.wav': Is a directory"},
    {.pszCase = "a FIFO",
     .args = FAST_D,
     .eTarget = ETarget::FIFO,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a character device", .args = FAST_D, .eTarget = ETarget::CHAR_DEVICE},
    {.pszCase = "the longest WAV file, into a device",
     .args = {"--speed", "slow", "-o", "OUT", LONGEST_WAV},
     .eTarget = ETarget::CHAR_DEVICE},
    {.pszCase = "a socket",
     .args = FAST_D,
     .eTarget = ETarget::SOCKET,
     .output = Bytes(FAST_D_SIZE, FAST_D_DIGEST)},
    {.pszCase = "a full disk",
     .args = {"--speed", "slow", "-o", "OUT", "123"},
     .eTarget = ETarget::FULL_DISK,
     .nStatus = 1,
     .strMessage = "cannot write 'ROW/disk/out.wav': No space left on device"},
    {.pszCase = "a missing folder",
     .args = FAST_D,
     .eTarget = ETarget::MISSING_FOLDER,
     .nStatus = 1,
     .strMessage = "No such file or directory"},
};

// The raw samples of keys at nRate, each key's tone then its gap, from the tone engine.
std::string SynthSamples(const PIECE& piece) {
    // The engine is built for the piece's own rate before any cursor uses it, so each piece can
    // have a different rate.
    CKeySynth synth;
    synth.Build(piece.nRate);
    std::string strBytes;
    std::vector<short> tone(piece.nTone);
    for (char key : piece.strKeys) {
        // Each key gets a new cursor and so starts its tone afresh at a zero crossing, wherever
        // the key before it ended.
        CKeyCursor(synth, CDtmfPlayer::KeyIndex(key), EKeyOnset::ZERO_CROSSING).Mix(tone.data(), tone.size());
        strBytes.append(reinterpret_cast<const char*>(tone.data()), tone.size() * sizeof(short));
        // Silence is zero samples. For "1" at 44100 Hz with 25 ms each, 1102.5 samples round up to
        // 1103, so the tone and the gap each add 2206 bytes.
        strBytes.append(piece.nGap * sizeof(short), '\0');
    }
    return strBytes;
}

std::string ExpectedBytes(const EXPECTED& expected) {
    std::string strBytes;
    for (const PIECE& piece : expected.pieces) {
        // The order of these tests decides what a piece is: arguments win over a rate, and a rate
        // over a count of zeros. A piece with none of them set adds nothing.
        if (!piece.args.empty())
            strBytes += RunRender({.args = piece.args}).strOut;
        else if (piece.nRate)
            strBytes += SynthSamples(piece);
        else
            strBytes.append(piece.nZeroBytes, '\0');
    }
    return strBytes;
}

// Everything under a folder, with each entry's kind, so a left-over or changed entry shows.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> entries;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives the end iterator and so an
    // empty listing, not an exception.
    for (auto it = fs::recursive_directory_iterator(folder, error); it != fs::recursive_directory_iterator();
         ++it) {
        // The status is that of the entry itself, not of what a link points to. Following links
        // would hide a link replaced by a regular file, and a link to nothing would look missing.
        const fs::file_status status = it->symlink_status();
        // An entry is its relative path, a space and the number of its file type. CheckTheFolder
        // builds the entry for a new output in the same form, so the two must change together.
        entries.insert(fs::relative(it->path(), folder).string() + " " +
                       std::to_string(static_cast<int>(status.type())));
    }
    return entries;
}

mode_t ModeOf(const fs::path& path) {
    // The structure starts zeroed, so a path that cannot be examined gives mode 0. stat follows
    // links, so a link reports its target's mode.
    struct stat st {};
    stat(path.c_str(), &st);
    // The mask drops the file type and keeps the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    return st.st_mode & 07777;
}

mode_t CurrentUmask() {
    // umask has no way to read without setting, so the mask is set to 0 and put back at once. It
    // belongs to the whole process, not to one thread.
    const mode_t nMask = umask(0);
    umask(nMask);
    return nMask;
}

// A reader on the far side of a FIFO or a socket: collects what arrives until the
// writer closes. Release() frees it when the program never came.
class CFarReader {
public:
    void StartFifo(const fs::path& fifo) {
        m_path = fifo;
        // Opening a FIFO for reading blocks until a writer opens it, so the open itself happens on
        // the thread. The thread keeps a pointer to this object, which must therefore stay in
        // place until the thread is joined.
        m_thread = std::thread([this] {
            const int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            Drain(fd);
        });
    }
    bool StartSocket(const fs::path& socketPath) {
        m_path = socketPath;
        // A listening descriptor of 0 or more is also how Release tells a socket from a FIFO.
        m_fdListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        if (bind(m_fdListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        // Listening starts before the caller goes on, so the program can connect even if the
        // thread has not yet reached accept4; the connection waits in the backlog.
        listen(m_fdListen, 1);
        // accept4 returns for the first connection, be it the program's or the empty one from
        // Release. If it fails, Drain gets -1 and does nothing.
        m_thread = std::thread([this] { Drain(accept4(m_fdListen, nullptr, nullptr, SOCK_CLOEXEC)); });
        return true;
    }
    // Waits for the reader; one that is still waiting for a writer is given an empty one.
    std::string Release() {
        // A reader that never started or was already joined gives an empty string. The collected
        // bytes are thus returned by the first call alone, and later calls from CheckTheFolder and
        // the destructor do no harm.
        if (!m_thread.joinable()) return {};
        if (m_fdListen >= 0) {
            // If the program never connected, this connection wakes accept4, and closing it ends
            // the read with no bytes. If the program did connect, its connection was first in line
            // and this one is never accepted. Being non-blocking, it cannot hang on a full
            // backlog.
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            close(fd);
        } else {
            // Opening and closing the write end gives a waiting reader its end of file. Once the
            // reader has finished there is no read end, and an open without O_NONBLOCK would wait
            // for another reader; with it the open fails at once.
            const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) close(fd);
        }
        // The thread fills m_strBytes without a lock, so the string may be read only after the
        // join. The listening descriptor also stays open until then, because the thread may still
        // be in accept4.
        m_thread.join();
        if (m_fdListen >= 0) close(m_fdListen);
        return m_strBytes;
    }
    // Destroying a std::thread that is still joinable ends the process, so the reader is released
    // here on every way out.
    ~CFarReader() { Release(); }

private:
    void Drain(int fd) {
        char buf[65536];
        ssize_t n;
        // read returns 0 when the last writer has closed, which is what ends the collection; an
        // error ends it too.
        while (fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0)
            m_strBytes.append(buf, static_cast<std::size_t>(n));
        if (fd >= 0) close(fd);
    }
    fs::path m_path;
    int m_fdListen{-1};
    std::thread m_thread;
    std::string m_strBytes;
};

// One row's folder and target, set up as the row says and looked at afterwards.
class COutcomeRow {
public:
    // The row is kept by reference and must outlive this object; the rows of the static table do.
    COutcomeRow(const fs::path& folder, const OUTCOME& row) : m_row(row), m_folder(folder) {
        fs::create_directory(m_folder);
        // SetUp moves this path for the full disk and the missing folder; the other kinds of
        // target use it as it is.
        m_out = m_folder / "out.wav";
    }
    ~COutcomeRow() {
        m_reader.Release();
        // MNT_DETACH takes the file system out of the folder tree even if something on it is still
        // open.
        if (m_bMounted) umount2((m_folder / "disk").c_str(), MNT_DETACH);
    }

    // Empty when the row can run here; else why not.
    std::string SetUp() {
        switch (m_row.eTarget) {
        case ETarget::NEW_NAME:
            break;
        case ETarget::REGULAR:
            Old(m_out, 0640);
            break;
        case ETarget::READ_ONLY:
            Old(m_out, 0444);
            break;
        case ETarget::NOT_WRITABLE:
            Old(m_out, 0644);
            // The file is written first and stays root's, while the folder goes to nobody. Nobody
            // could then replace the file by a rename in that folder, so the expected "Permission
            // denied" must come from respecting the file's own mode. Without the privilege to
            // change owners, the row is skipped.
            if (chown(m_folder.c_str(), 65534, 65534) != 0) return "cannot give the folder to nobody";
            // Nobody also needs search permission on the parent folder to reach the row's folder.
            // The bit is added, leaving the others as they are.
            fs::permissions(m_folder.parent_path(), fs::perms::others_exec, fs::perm_options::add);
            break;
        case ETarget::SYMLINK:
            Old(m_folder / "real.wav", 0600);
            // A relative link target is resolved from the link's own folder, so this reaches the
            // real.wav beside it. The remembered old mode is that of real.wav.
            fs::create_symlink("real.wav", m_out);
            break;
        case ETarget::DANGLING_LINK:
            fs::create_symlink("none.wav", m_out);
            break;
        case ETarget::FOLDER:
            fs::create_directory(m_out);
            break;
        case ETarget::FIFO:
            mkfifo(m_out.c_str(), 0644);
            // The FIFO has to exist before the reader's thread tries to open it.
            m_reader.StartFifo(m_out);
            break;
        case ETarget::CHAR_DEVICE:
            // Making a device node needs privileges, so the row is skipped where they are lacking.
            if (mknod(m_out.c_str(), S_IFCHR | 0644, makedev(1, 3)) != 0)
                return "cannot make a device node here";
            break;
        case ETarget::SOCKET:
            if (!m_reader.StartSocket(m_out)) return "cannot make a socket here";
            break;
        case ETarget::FULL_DISK:
            fs::create_directory(m_folder / "disk");
            // The row's three slow keys need 44 + 3 * 46,410 = 139,274 bytes, more than twice the
            // 65,536 available, so the write must run out of space.
            if (mount("tonquil-test", (m_folder / "disk").c_str(), "tmpfs", 0, "size=64k") != 0)
                return "cannot mount a small file system here";
            // The flag is set only after the mount succeeds, so the destructor never detaches a
            // mount that was not made. The old file must also come after the mount, which would
            // otherwise hide it.
            m_bMounted = true;
            m_out = m_folder / "disk" / "out.wav";
            Old(m_out, 0644);
            break;
        case ETarget::MISSING_FOLDER:
            m_out = m_folder / "missing" / "out.wav";
            break;
        }
        // The input file lies beside the row's folder, as row5.keys beside row5, so it never
        // appears among the entries being compared.
        if (m_row.eInput == EInput::KEY_FILE || m_row.eInput == EInput::STDIN_FILE)
            WriteBytes(m_folder.parent_path() / (m_folder.filename().string() + ".keys"), m_row.strInput);
        // The listing is taken last, when the target and any mount are in place, so whatever
        // differs afterwards was done by the run.
        m_before = Listing(m_folder);
        return {};
    }

    RENDER_RESULT Run() {
        RENDER_RUN run;
        for (std::string arg : m_row.args)
            run.args.push_back(Substitute(arg));
        // The text goes down the pipe for EInput::PIPE alone. The key-file and terminal rows leave
        // the run's standard input text at its default.
        if (m_row.eInput == EInput::PIPE) run.strStdin = m_row.strInput;
        if (m_row.eInput == EInput::STDIN_FILE) run.stdinFile = KeyFile();
        run.bTerminal = m_row.eInput == EInput::TERMINAL;
        // Root passes ordinary permission checks, so the refusal can be seen only when the program
        // runs as another user.
        run.bAsNobody = m_row.eTarget == ETarget::NOT_WRITABLE;
        for (const std::string& str : m_row.environment)
            run.environment.push_back(Substitute(str));
        return RunRender(run);
    }

    // What the run left in the target (or on standard output without -o).
    std::string Written(const RENDER_RESULT& result) {
        // Rows without OUT among their arguments, including those with "-o -", are judged by
        // standard output.
        if (!WritesOut()) return result.strOut;
        // Release waits for the writer's end and hands the bytes over once, so this must be the
        // first call to it in the row.
        if (m_row.eTarget == ETarget::FIFO || m_row.eTarget == ETarget::SOCKET) return m_reader.Release();
        if (m_row.eTarget == ETarget::SYMLINK) return ReadBytes(m_folder / "real.wav");
        // The check does not follow links and lets regular files alone be read, so a device, a
        // folder or a dangling link gives an empty string. After a failed run an existing file
        // gives its old contents.
        if (fs::is_regular_file(fs::symlink_status(m_out))) return ReadBytes(m_out);
        return {};
    }

    // The folder holds what it held, the target is the kind it was, and an old file kept
    // its mode and, if the run failed, its contents.
    void CheckTheFolder(const RENDER_RESULT& result) {
        m_reader.Release();
        const bool bFailed = result.nStatus != 0;
        std::set<std::string> expected = m_before;
        // A successful run onto a new name is the one case where an entry may appear. Rows that
        // write to standard output also have NEW_NAME, by default, so WritesOut is needed to keep
        // them from expecting a file.
        if (m_row.eTarget == ETarget::NEW_NAME && WritesOut() && !bFailed)
            expected.insert(fs::relative(m_out, m_folder).string() + " " +
                            std::to_string(static_cast<int>(fs::file_type::regular)));
        EXPECT_EQ(Listing(m_folder), expected) << "the folder changed";
        switch (m_row.eTarget) {
        case ETarget::NEW_NAME:
            if (!WritesOut()) break;
            if (bFailed) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(m_out)));
            } else {
                // This is the mode an ordinary create gives: with a mask of 022, 0644. A private
                // temporary file of mode 0600 renamed into place without a change of mode would
                // fail here.
                EXPECT_EQ(ModeOf(m_out), 0666 & ~CurrentUmask());
            }
            break;
        case ETarget::REGULAR:
        case ETarget::READ_ONLY:
        case ETarget::NOT_WRITABLE:
        case ETarget::FULL_DISK:
            // The old mode must survive a successful replacement as well as a failed one. New
            // contents are checked through Written, so the contents are compared here only after a
            // failure.
            EXPECT_EQ(ModeOf(m_out), m_nOldMode);
            if (bFailed) {
                EXPECT_EQ(ReadBytes(m_out), OLD);
            }
            break;
        case ETarget::SYMLINK:
            // The listing already shows that out.wav is still a link; this adds that the file
            // behind it kept its mode.
            EXPECT_EQ(ModeOf(m_folder / "real.wav"), m_nOldMode);
            break;
        case ETarget::CHAR_DEVICE: {
            struct stat st {};
            ASSERT_EQ(lstat(m_out.c_str(), &st), 0);
            // The listing records only that the entry is a character device, so the device number
            // is compared here to catch a different node under the same name.
            EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == makedev(1, 3)) << "the device node changed";
            break;
        }
        // For a folder, a FIFO, a socket, a dangling link and a missing folder, the comparison of
        // listings above is the whole check.
        default:
            break;
        }
    }

private:
    bool WritesOut() const {
        // The argument must be exactly OUT. A row that wrote it as part of a longer argument would
        // be judged by standard output instead.
        return std::find(m_row.args.begin(), m_row.args.end(), "OUT") != m_row.args.end();
    }
    void Old(const fs::path& path, mode_t nMode) {
        WriteBytes(path, OLD);
        // The mode is set after writing because the process's mask could remove bits at creation,
        // and the later check needs exactly this mode.
        chmod(path.c_str(), nMode);
        m_nOldMode = nMode;
    }
    fs::path KeyFile() const { return m_folder.parent_path() / (m_folder.filename().string() + ".keys"); }
    std::string Substitute(std::string arg) const {
        if (arg == "OUT") return m_out.string();
        if (arg == "KEYFILE") return KeyFile().string();
        // OUT and KEYFILE must be whole arguments, but ROW is replaced inside a longer text, as in
        // "PULSE_SERVER=unix:ROW/no-server". The first occurrence alone is replaced.
        if (const std::size_t nAt = arg.find("ROW"); nAt != std::string::npos)
            arg.replace(nAt, 3, m_folder.string());
        return arg;
    }

    const OUTCOME& m_row;
    fs::path m_folder;
    fs::path m_out;
    mode_t m_nOldMode{0};
    bool m_bMounted{false};
    CFarReader m_reader;
    std::set<std::string> m_before;
};

// The lines of standard error, less a usage error's pointer to --help.
std::vector<std::string> MessageLines(const std::string& strErr) {
    std::vector<std::string> lines;
    for (std::size_t nAt = 0; nAt < strErr.size();) {
        // A last line without a newline ends at the end of the text, since find then returns npos
        // and the size is smaller. For "a\nb" the lines end at 1 and 3, and the loop stops at 4.
        const std::size_t nEnd = std::min(strErr.find('\n', nAt), strErr.size());
        std::string strLine = strErr.substr(nAt, nEnd - nAt);
        // rfind with position 0 can match only at the start, so this tests for a prefix without
        // searching the line.
        if (strLine.rfind("Try 'tonquil-render --help'", 0) != 0) lines.push_back(std::move(strLine));
        nAt = nEnd + 1;
    }
    return lines;
}

std::string WithRowFolder(std::string str, const fs::path& folder) {
    // This makes the same replacement as COutcomeRow::Substitute, so a path in an expected message
    // agrees with the one the program was given.
    if (const std::size_t nAt = str.find("ROW"); nAt != std::string::npos)
        str.replace(nAt, 3, folder.string());
    return str;
}
} // namespace

TEST(RenderOutcomes, EachCommandLineDoesWhatItSays) {
    CTempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    int nRow = 0;
    for (const OUTCOME& row : g_outcomes) {
        SCOPED_TRACE(row.pszCase);
        // The number grows for skipped rows too, so a folder's number is the row's place in the
        // table, counted from 0.
        const fs::path folder = temp.Path() / ("row" + std::to_string(nRow++));
        // The object lives for one turn of the loop, so its reader and mount are gone before the
        // next row starts and before the temporary folder is destroyed.
        COutcomeRow outcome(folder, row);
        if (const std::string strWhyNot = outcome.SetUp(); !strWhyNot.empty()) {
            // A row that cannot be set up here is reported and passed over, not failed, so the
            // remaining rows still run without root's privileges.
            std::printf("[ SKIPPED  ] %s: %s\n", row.pszCase, strWhyNot.c_str());
            continue;
        }
        const RENDER_RESULT result = outcome.Run();
        EXPECT_EQ(result.nStatus, row.nStatus) << result.strErr;
        if (row.strMessage.empty()) {
            // A row without a message demands silence, so an unexpected warning fails it even when
            // the bytes are right.
            EXPECT_EQ(result.strErr, "");
        } else {
            EXPECT_NE(result.strErr.find(WithRowFolder(row.strMessage, folder)), std::string::npos)
                << result.strErr;
            // One line, naming the program.
            const std::vector<std::string> lines = MessageLines(result.strErr);
            // The next line reads lines[0], so a wrong count must stop here. ASSERT leaves the
            // whole test, and the rows after this one do not run.
            ASSERT_EQ(lines.size(), 1u) << result.strErr;
            EXPECT_EQ(lines[0].rfind("tonquil-render: ", 0), 0u) << result.strErr;
        }

        // This has to come before CheckTheFolder, which releases the reader too and would discard
        // the bytes from a FIFO or socket.
        const std::string strWritten = outcome.Written(result);
        if (!row.output.bWritten) {
            // The old contents count as nothing written because Written reads whatever regular
            // file is at the target. Device rows come here as well: they succeed, but nothing can
            // be read back from them.
            EXPECT_TRUE(strWritten.empty() || strWritten == OLD) << "something was written";
        } else if (row.output.pieces.empty()) {
            EXPECT_EQ(strWritten.size(), row.output.nSize);
            // On a mismatch the digest found is printed in hexadecimal, the form in which the
            // table holds it.
            EXPECT_EQ(Digest(strWritten), row.output.nDigest) << std::hex << Digest(strWritten);
        } else {
            const std::string strExpected = ExpectedBytes(row.output);
            EXPECT_EQ(strWritten.size(), strExpected.size());
            // The strings are compared inside EXPECT_TRUE so that a mismatch does not print them.
            // The longest tone and gap at 192000 Hz alone make 3,840,000 samples, or 7,680,000
            // bytes.
            EXPECT_TRUE(strWritten == strExpected) << "the bytes differ";
        }
        outcome.CheckTheFolder(result);
    }
}
