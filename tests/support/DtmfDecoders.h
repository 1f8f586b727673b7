// Two independent DTMF receivers for the suites that check what the tones sound like:
// multimon-ng, run on a WAV file, and spandsp's receiver, in process at its 8000 Hz.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// The keys in multimon-ng's output, in order: one per "DTMF: K" line, other lines ignored.
std::string MultimonDtmfKeys(const std::string& strOutput);

// The keys multimon-ng hears in a WAV file (any rate: it resamples through sox).
std::string MultimonWavKeys(const std::filesystem::path& wav);

// The keys spandsp's receiver hears in samples at 8000 Hz; a little silence is added so
// that the last key's end is seen.
std::string SpandspKeys(const std::int16_t* pSamples, std::size_t nCount);
