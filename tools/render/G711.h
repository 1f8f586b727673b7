// G.711's two companding laws: a 16-bit linear sample to its 8-bit A-law or mu-law code,
// as the recommendation defines them (A-law from the sample's top 13 bits, mu-law from
// the top 14 bits of its magnitude, each in eight segments of sixteen steps, codes sent
// with their even bits or all bits inverted). The same codes as spandsp's encoders.
#pragma once

#include <cstdint>

std::uint8_t LinearToALaw(std::int16_t nSample);
std::uint8_t LinearToMuLaw(std::int16_t nSample);
