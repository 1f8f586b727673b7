// tonquil-render as a user runs it: the file holds exactly the replay's samples, a bad
// key is named with its position and leaves no file behind, and --help documents it.
#include "platform/resource/ByteReader.h"
#include "tests/support/TempFolder.h"
#include "tone/DtmfPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Runs the built command-line program through a shell and judges it only by what a user could
// observe: its exit status, its printed text and the files in a temporary folder. Render supplies
// the first two, ReadFile and LE take a written WAV file apart, and the fixture supplies the
// folder. The expected samples come from a CDtmfPlayer in the test process, which synthesises its
// waveforms without opening an audio device.
struct RESULT {
    // Stays -1 when the shell could not be started or did not exit normally, which matches none of
    // the statuses expected here (0, 1 and 2).
    int nStatus{-1};
    std::string strOut;
};

// Runs the renderer through the shell with its stderr folded into the output.
RESULT Render(const std::string& strArgs) {
    // The shell parses strArgs, so callers quote keys such as '#' themselves. The 2>&1 comes last:
    // when strArgs redirects standard output to a file, error text goes into that file too.
    const std::string strCommand =
        std::string(TONQUIL_BUILD_DIR) + "/bin/tonquil-render " + strArgs + " 2>&1";
    RESULT result;
    std::FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe) return result;
    char buf[4096];
    // Reads until the pipe closes, before pclose waits, so a program with much output cannot block
    // on a full pipe.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pPipe))
        result.strOut.append(buf, n);
    const int nWait = pclose(pPipe);
    result.nStatus = WIFEXITED(nWait) ? WEXITSTATUS(nWait) : -1;
    return result;
}

// A file that cannot be opened gives an empty vector, so a caller checks the size before indexing
// into the bytes.
std::vector<unsigned char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The little-endian field of nBytes (2 or 4) at offset at; 0 past the end.
std::uint32_t LE(const std::vector<unsigned char>& bytes, std::size_t at, int nBytes) {
    CByteReader r(bytes);
    return nBytes == 2 ? r.WordAt(at) : r.DWordAt(at);
}

class RenderTest : public ::testing::Test {
protected:
    const fs::path& Dir() const { return m_temp.Path(); }
    CTempFolder m_temp;
};
} // namespace

TEST_F(RenderTest, FileHoldsEachKeysToneIntervalThenTheGap) {
    CDtmfPlayer player;
    player.SynthesizeKeys();
    struct CASE {
        const char* pszSpeed;
        int nToneSamples;
    };
    // At 44200 samples per second these are 0.5 s, 0.3 s and 0.16 s of tone. The nullptr case
    // passes no --speed and must match "normal".
    for (const CASE& c :
         {CASE{"slow", 22100}, CASE{"normal", 13260}, CASE{"fast", 7072}, CASE{nullptr, 13260}}) {
        SCOPED_TRACE(c.pszSpeed ? c.pszSpeed : "default");
        const fs::path wav = Dir() / "keys.wav";
        const std::string strSpeed = c.pszSpeed ? std::string("--speed ") + c.pszSpeed + " " : "";
        ASSERT_EQ(Render(strSpeed + "-o " + wav.string() + " '5a#'").nStatus, 0);
        const std::vector<unsigned char> bytes = ReadFile(wav);
        // Three keys, each followed by a gap of 1105 samples (25 ms). For "fast" that is 3 * (7072
        // + 1105) = 24531 samples, so the file is 44 + 49062 = 49106 bytes.
        const std::size_t nSamples = 3u * (c.nToneSamples + 1105);
        // Fatal on a mismatch, because the header and sample reads below rely on this size.
        ASSERT_EQ(bytes.size(), 44 + 2 * nSamples);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
        EXPECT_EQ(LE(bytes, 4, 4), 36 + 2 * nSamples);
        EXPECT_EQ(LE(bytes, 20, 2), 1u);     // PCM
        EXPECT_EQ(LE(bytes, 22, 2), 1u);     // mono
        EXPECT_EQ(LE(bytes, 24, 4), 44200u); // samples per second
        EXPECT_EQ(LE(bytes, 34, 2), 16u);    // bits
        EXPECT_EQ(LE(bytes, 40, 4), 2 * nSamples);
        // Runs on through all three keys without being reset, so a tone or gap of the wrong length
        // also shifts everything after it.
        std::size_t nAt = 44;
        // The key indices of '5', 'a' and '#' in DTMF_KEYS; the lower-case 'a' must sound as 'A',
        // index 3.
        for (int nKey : {5, 3, 14}) {
            const short* pWave = player.GetKeyWave(nKey);
            // Counting gives one failure per key instead of one per wrong sample.
            int nWrong = 0;
            for (int k = 0; k < c.nToneSamples; ++k, nAt += 2)
                nWrong += static_cast<short>(LE(bytes, nAt, 2)) != pWave[k];
            for (int k = 0; k < 1105; ++k, nAt += 2)
                nWrong += LE(bytes, nAt, 2) != 0;
            EXPECT_EQ(nWrong, 0) << "key index " << nKey;
        }
    }
}

TEST_F(RenderTest, StandardOutputGetsTheSameBytes) {
    const fs::path wav = Dir() / "keys.wav";
    ASSERT_EQ(Render("--speed fast -o " + wav.string() + " 123").nStatus, 0);
    // The redirection also catches standard error, so any message printed beside the samples would
    // make the two files differ.
    ASSERT_EQ(Render("--speed fast 123 > " + (Dir() / "stdout.wav").string()).nStatus, 0);
    EXPECT_EQ(ReadFile(Dir() / "stdout.wav"), ReadFile(wav));
}

TEST_F(RenderTest, BadInputIsNamedAndWritesNothing) {
    struct CASE {
        std::string strArgs;
        std::string strMessage;
    };
    // Positions count from 1. '_' has its own case because KeyIndex answers it with
    // DTMF_STOP_REQUEST, not DTMF_NOT_A_KEY. The printf case makes the shell produce the byte 0x80
    // (octal 200), which must be reported in hexadecimal.
    const CASE cases[] = {
        {"'12E4'", "'E' at position 3 is not a key"},
        {"'1_2'", "'_' at position 2 is not a key"},
        {"' 1'", "' ' at position 1 is not a key"},
        {"\"$(printf '9\\200')\"", "0x80 at position 2 is not a key"},
        {"--speed medium 1", "unknown speed 'medium'"},
        {"--loud 1", "unknown option '--loud'"},
        {"", "no KEYS given"},
        {"-o", "-o needs a value"},
    };
    const fs::path wav = Dir() / "out.wav";
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.strArgs);
        // The "-o" case gets no output path in front, so that its option stands last with no value
        // after it.
        const RESULT result = Render((c.strArgs == "-o" ? "" : "-o " + wav.string() + " ") + c.strArgs);
        // Bad input exits with 2, a failed write with 1 (see AnExistingFileIsReplacedWhole).
        EXPECT_EQ(result.nStatus, 2);
        EXPECT_NE(result.strOut.find(c.strMessage), std::string::npos) << result.strOut;
        EXPECT_TRUE(fs::is_empty(Dir())) << "a file was left behind";
    }
}

TEST_F(RenderTest, AnExistingFileIsReplacedWhole) {
    const fs::path wav = Dir() / "keys.wav";
    { std::ofstream(wav) << "old contents"; }
    ASSERT_EQ(Render("--speed fast -o " + wav.string() + " 1").nStatus, 0);
    EXPECT_EQ(fs::file_size(wav), 44u + 2u * (7072 + 1105));
    // A failed write keeps the old file: the folder does not exist.
    EXPECT_EQ(Render("-o " + (Dir() / "missing" / "x.wav").string() + " 1").nStatus, 1);
    // Compares the whole folder listing, so a leftover temporary file would fail as surely as a
    // lost keys.wav.
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(Dir()), {}), std::vector<fs::path>{wav});
}

TEST_F(RenderTest, HelpDocumentsTheCommand) {
    const RESULT result = Render("--help");
    EXPECT_EQ(result.nStatus, 0);
    for (const char* psz : {"usage: tonquil-render", "--speed", "slow", "normal", "fast", "-o FILE", "KEYS"})
        EXPECT_NE(result.strOut.find(psz), std::string::npos) << psz;
}
