// tonquil-render's files as other programs read them: every container and encoding read
// by sox (its header, its samples) and the tones in it decoded by multimon-ng; G.711 codes
// the same as spandsp's encoders make them, for every 16-bit sample.
#include "tests/support/DtmfDecoders.h"
#include "tests/support/RenderRun.h"
#include "tests/support/TempFolder.h"
#include "tools/render/G711.h"

#include <gtest/gtest.h>

#include <spandsp.h>

#include <cstdio>

namespace {
namespace fs = std::filesystem;

const char ALL_KEYS[] = "123A456B789C*0#D";

std::string Output(const std::string& strCommand) {
    std::string strOut;
    std::FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe) return "popen failed";
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pPipe))
        strOut.append(buf, n);
    pclose(pPipe);
    while (!strOut.empty() && strOut.back() == '\n')
        strOut.pop_back();
    return strOut;
}

struct FILE_CASE {
    const char* pszFormat;
    const char* pszEncoding;
    const char* pszSoxType;     // how sox is told what a file without a header holds
    const char* pszSoxEncoding; // what soxi says the samples are
};

const FILE_CASE FILE_CASES[] = {
    {"wav", "s16", "", "Signed Integer PCM"},
    {"wav", "alaw", "", "A-law"},
    {"wav", "ulaw", "", "u-law"},
    {"au", "s16", "", "Signed Integer PCM"},
    {"au", "alaw", "", "A-law"},
    {"au", "ulaw", "", "u-law"},
    {"raw", "s16", "-t raw -e signed -b 16 -r 8000 -c 1", ""},
    {"raw", "alaw", "-t raw -e a-law -b 8 -r 8000 -c 1", ""},
    {"raw", "ulaw", "-t raw -e u-law -b 8 -r 8000 -c 1", ""},
};
} // namespace

// Each file says what it holds (rate, encoding, length: odd-length 8-bit data is padded
// in WAV), and the keys in it are heard.
TEST(RenderEncoding, SoxReadsEveryContainerAndEncodingAndTheKeysAreHeard) {
    CTempFolder temp;
    // 17 keys of 40 + 41 ms at 8000 Hz: 11016 samples; 15 of them an odd 9720.
    for (const char* pszKeys : {ALL_KEYS, "123A456B789C*0#"}) {
        const std::size_t nSamples = std::char_traits<char>::length(pszKeys) * (320 + 328);
        for (const FILE_CASE& c : FILE_CASES) {
            const std::string strName = std::string(c.pszFormat) + "-" + c.pszEncoding;
            SCOPED_TRACE(strName + " " + pszKeys);
            const fs::path file = temp.Path() / (strName + "." + c.pszFormat);
            ASSERT_EQ(
                RunRender({.args = {"--rate", "8000", "--tone", "40", "--gap", "41", "--format", c.pszFormat,
                                    "--encoding", c.pszEncoding, "-o", file.string(), pszKeys}})
                    .nStatus,
                0);
            const std::string strIn = std::string(c.pszSoxType) + " " + file.string();
            if (*c.pszSoxType == '\0') {
                EXPECT_EQ(Output("soxi -r " + strIn + " 2>&1"), "8000");
                EXPECT_EQ(Output("soxi -c " + strIn + " 2>&1"), "1");
                EXPECT_EQ(Output("soxi -s " + strIn + " 2>&1"), std::to_string(nSamples));
                EXPECT_EQ(Output("soxi -e " + strIn + " 2>&1"), c.pszSoxEncoding);
            }
            const fs::path wav = temp.Path() / (strName + "-read.wav");
            ASSERT_EQ(Output("sox " + strIn + " -e signed -b 16 " + wav.string() + " 2>&1"), "");
            EXPECT_EQ(Output("soxi -s " + wav.string()), std::to_string(nSamples));
            EXPECT_EQ(MultimonWavKeys(wav), pszKeys);
        }
    }
}

// The companding laws as the telephony library that the receivers' tests use has them.
TEST(RenderEncoding, G711CodesAreSpandspsForEverySample) {
    int nALawWrong = 0, nMuLawWrong = 0;
    for (int n = -32768; n <= 32767; ++n) {
        const auto nSample = static_cast<std::int16_t>(n);
        nALawWrong += LinearToALaw(nSample) != linear_to_alaw(n);
        nMuLawWrong += LinearToMuLaw(nSample) != linear_to_ulaw(n);
    }
    EXPECT_EQ(nALawWrong, 0);
    EXPECT_EQ(nMuLawWrong, 0);
}
