/*
 * Both receivers reduce what they hear to a plain string of key characters, so a test can compare
 * it directly with the keys it played. One path runs a program through the shell and parses its
 * text; the other feeds samples in process and gathers digits through a callback.
 */
#include "tests/support/DtmfDecoders.h"

#include <spandsp.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

// The tag is six characters, so "DTMF: 5" yields strLine[6], the '5'; a line holding just the tag
// adds nothing.
std::string MultimonDtmfKeys(const std::string& strOutput) {
    static const std::string TAG = "DTMF: ";
    std::string strKeys;
    std::istringstream lines(strOutput);
    for (std::string strLine; std::getline(lines, strLine);)
        if (strLine.size() > TAG.size() && strLine.compare(0, TAG.size(), TAG) == 0)
            strKeys += strLine[TAG.size()];
    return strKeys;
}

std::string MultimonWavKeys(const std::filesystem::path& wav) {
    std::string strOutput;
    const std::string strCommand = "multimon-ng -q -c -a DTMF -t wav '" + wav.string() + "' 2>&1";
    if (std::FILE* pPipe = popen(strCommand.c_str(), "r")) {
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, pPipe))
            strOutput.append(buf, n);
        pclose(pPipe);
    }
    return MultimonDtmfKeys(strOutput);
}

namespace {
void OnDigits(void* pUser, const char* pszDigits, int nLength) {
    static_cast<std::string*>(pUser)->append(pszDigits, nLength);
}
} // namespace

std::string SpandspKeys(const std::int16_t* pSamples, std::size_t nCount) {
    constexpr std::size_t TRAILING_SILENCE = 800; // 100 ms
    constexpr std::size_t CHUNK = 160;            // spandsp's usual 20 ms block
    std::vector<std::int16_t> samples(pSamples, pSamples + nCount);
    samples.insert(samples.end(), TRAILING_SILENCE, 0);
    std::string strKeys;
    dtmf_rx_state_t* pRx = dtmf_rx_init(nullptr, OnDigits, &strKeys);
    // The last block may be short: 1000 samples become 1800 with the silence, giving eleven blocks
    // of 160 and one of 40.
    for (std::size_t i = 0; i < samples.size(); i += CHUNK)
        dtmf_rx(pRx, samples.data() + i, static_cast<int>(std::min(CHUNK, samples.size() - i)));
    dtmf_rx_free(pRx);
    return strKeys;
}
