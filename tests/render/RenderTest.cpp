// What tonquil-render writes, sample by sample: the keypad's own key waveforms at its own
// rate, a correct WAV header at every rate over exactly the raw samples, and a help text
// that names every option.
#include "platform/resource/ByteReader.h"
#include "tests/support/RenderRun.h"
#include "tone/DtmfPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {
// The little-endian field of nBytes (2 or 4) at nAt.
std::uint32_t LE(const std::string& bytes, std::size_t nAt, int nBytes) {
    CByteReader reader(std::span(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
    // Any width other than 2 is read as four bytes. A two-byte field comes back zero-extended, so
    // a caller comparing signed samples must cast it to short first.
    return nBytes == 2 ? reader.WordAt(nAt) : reader.DWordAt(nAt);
}
} // namespace

// Each tone starts at the zero crossing of its two sines, where the keypad's waveform lies
// two steps on: the rest is the keypad's own.
TEST(Render, EachKeyIsThePlayersWaveformFromItsZeroCrossingThenTheGap) {
    CDtmfPlayer player;
    player.SynthesizeKeys();
    struct CASE {
        const char* pszSpeed;
        int nToneSamples;
    };
    // The counts cover the tone alone; the 1105 samples of gap after each key are added
    // separately.
    for (const CASE& c : {CASE{"slow", 22100}, CASE{"normal", 13260}, CASE{"fast", 7072}}) {
        SCOPED_TRACE(c.pszSpeed);
        const std::string bytes =
            RunRender({.args = {"--speed", c.pszSpeed, "--format", "raw", "5a#"}}).strOut;
        // Two bytes a sample, three keys, each a tone and its gap: "slow" gives 2 * 3 * (22100 +
        // 1105) = 139230 bytes. A wrong size ends the test here, so the reads below stay inside
        // the output.
        ASSERT_EQ(bytes.size(), 2u * 3 * (c.nToneSamples + 1105));
        std::size_t nAt = 0;
        // The player's key indices for "5a#", in the order the keys were given.
        for (int nKey : {5, 3, 14}) {
            const short* pWave = player.GetKeyWave(nKey);
            int nWrong = 0;
            EXPECT_EQ(LE(bytes, nAt, 2), 0u);
            // Sample k is compared with pWave[k - 2], so the first two have no counterpart: sample
            // 0 is checked above and k >= 2 keeps the index from going negative. Mismatches are
            // counted, so a bad key gives one failure instead of thousands.
            for (int k = 0; k < c.nToneSamples; ++k, nAt += 2)
                nWrong += k >= 2 && static_cast<short>(LE(bytes, nAt, 2)) != pWave[k - 2];
            // nAt runs on from the tone, and after the gap it stands at the next key's first
            // sample.
            for (int k = 0; k < 1105; ++k, nAt += 2)
                nWrong += LE(bytes, nAt, 2) != 0;
            EXPECT_EQ(nWrong, 0) << "key index " << nKey;
        }
    }
}

// Also into a pipe, where nothing can be patched afterwards: the lengths are known first.
TEST(Render, AWavIsItsHeaderThenTheRawSamplesAtEveryRate) {
    // The first and last rates are the limits the help text gives.
    for (const char* pszRate : {"8000", "16000", "44100", "44200", "48000", "192000"}) {
        SCOPED_TRACE(pszRate);
        const std::string wav = RunRender({.args = {"--rate", pszRate, "-o", "-", "1,2"}}).strOut;
        const std::string raw = RunRender({.args = {"--rate", pszRate, "--format", "raw", "1,2"}}).strOut;
        // The header is 12 bytes of RIFF, 24 of format chunk and 8 of data chunk heading. The
        // fixed offsets below rely on this size.
        ASSERT_EQ(wav.size(), 44 + raw.size());
        const std::uint32_t nRate = static_cast<std::uint32_t>(std::stoul(pszRate));
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        // The RIFF length leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples.
        EXPECT_EQ(LE(wav, 4, 4), 36 + raw.size());
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(LE(wav, 16, 4), 16u);
        EXPECT_EQ(LE(wav, 20, 2), 1u); // PCM
        EXPECT_EQ(LE(wav, 22, 2), 1u); // mono
        EXPECT_EQ(LE(wav, 24, 4), nRate);
        // Bytes per second: one channel of two-byte samples, so 16000 at a rate of 8000.
        EXPECT_EQ(LE(wav, 28, 4), 2 * nRate);
        EXPECT_EQ(LE(wav, 32, 2), 2u);
        EXPECT_EQ(LE(wav, 34, 2), 16u);
        EXPECT_EQ(wav.substr(36, 4), "data");
        EXPECT_EQ(LE(wav, 40, 4), raw.size());
        // Compared inside EXPECT_TRUE, so a mismatch does not print both sample strings.
        EXPECT_TRUE(wav.compare(44, std::string::npos, raw) == 0);
    }
}

TEST(Render, HelpAndVersionDescribeTheCommand) {
    const RENDER_RESULT help = RunRender({.args = {"--help"}});
    EXPECT_EQ(help.nStatus, 0);
    for (const char* psz : {"usage: tonquil-render",
                            "KEYS",
                            "--speed",
                            "slow",
                            "normal",
                            "fast",
                            "--tone MS",
                            "--gap MS",
                            "--pause MS",
                            "--rate HZ",
                            "8000 to 192000",
                            "keypad's own rate",
                            "tonquil-render --rate 8000 -o",
                            "--level DB",
                            "dBm0",
                            "22902",
                            "--twist DB",
                            "--ramp MS",
                            "--encoding ENC",
                            "alaw",
                            "ulaw",
                            "au (Sun audio)",
                            "lines whose first character other than a space is ;",
                            "Q.24",
                            "-h, --help",
                            "--format",
                            "raw",
                            "-o FILE",
                            "-o -",
                            "--play",
                            "--keys-from FILE",
                            "--help",
                            "--version",
                            "--",
                            "0.1%",
                            "4 GiB",
                            "Exit status"})
        EXPECT_NE(help.strOut.find(psz), std::string::npos) << psz;
    const RENDER_RESULT version = RunRender({.args = {"--version"}});
    EXPECT_EQ(version.nStatus, 0);
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(version.strOut.rfind("tonquil-render ", 0), 0u) << version.strOut;
}

// Every option --help lists is described in the manual page too.
TEST(Render, TheManualPageDescribesEveryOptionTheHelpLists) {
    const std::string strHelp = RunRender({.args = {"--help"}}).strOut;
    std::ifstream page(std::string(TONQUIL_SOURCE_DIR) + "/man/tonquil-render.1");
    const std::string strPage((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // A page that could not be opened also reads as empty, so it stops here.
    ASSERT_FALSE(strPage.empty());
    std::istringstream lines(strHelp);
    int nOptions = 0;
    for (std::string strLine; std::getline(lines, strLine);) {
        // Option entries are indented by exactly two spaces; other lines are passed over.
        if (!strLine.starts_with("  -")) continue;
        std::istringstream words(strLine);
        // Takes only the leading words that start with a dash: "-h, --help" yields both names,
        // while "--tone MS" stops at MS.
        for (std::string strWord; words >> strWord && strWord.starts_with("-");) {
            if (strWord.ends_with(",")) strWord.pop_back();
            // The page's roff source writes each dash as a backslash and a dash, so "--help" is
            // sought as "\-\-help".
            std::string strRoff;
            for (char ch : strWord)
                strRoff += ch == '-' ? "\\-" : std::string(1, ch);
            EXPECT_NE(strPage.find(strRoff), std::string::npos) << strWord;
            ++nOptions;
        }
    }
    // If the help's indentation changed, the loop would match nothing and pass without checking an
    // option; this makes that fail.
    EXPECT_GT(nOptions, 0);
}
