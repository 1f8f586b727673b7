// G.711 encoding; see G711.h.
#include "tools/render/G711.h"

namespace {
constexpr int SEGMENTS = 8;
constexpr int SEGMENT_SHIFT = 4;
constexpr int STEP_MASK = 0x0F;
// The largest magnitude each segment holds, A-law in 13-bit units, mu-law in 14-bit units
// with the bias added.
constexpr int A_LAW_SEGMENT_END[SEGMENTS] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
constexpr int MU_LAW_SEGMENT_END[SEGMENTS] = {0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF};
constexpr std::uint8_t A_LAW_POSITIVE_MASK = 0xD5; // the sign bit, and every even bit inverted
constexpr std::uint8_t A_LAW_NEGATIVE_MASK = 0x55;
constexpr std::uint8_t MU_LAW_POSITIVE_MASK = 0xFF; // every bit inverted
constexpr std::uint8_t MU_LAW_NEGATIVE_MASK = 0x7F;
constexpr int MU_LAW_BIAS = 0x84 >> 2; // 132 in 16-bit units: 33 in 14-bit units
constexpr int MU_LAW_CLIP = 8159;      // the largest 14-bit magnitude before the bias

int Segment(int nMagnitude, const int (&segmentEnd)[SEGMENTS]) {
    int nSegment = 0;
    while (nSegment < SEGMENTS && nMagnitude > segmentEnd[nSegment])
        ++nSegment;
    return nSegment;
}
} // namespace

std::uint8_t LinearToALaw(std::int16_t nSample) {
    int nValue = nSample >> 3;
    std::uint8_t mask = A_LAW_POSITIVE_MASK;
    if (nValue < 0) {
        mask = A_LAW_NEGATIVE_MASK;
        nValue = -nValue - 1;
    }
    const int nSegment = Segment(nValue, A_LAW_SEGMENT_END);
    if (nSegment >= SEGMENTS) return static_cast<std::uint8_t>(0x7F ^ mask);
    // The first two segments share one step size.
    const int nStep = (nValue >> (nSegment < 2 ? 1 : nSegment)) & STEP_MASK;
    return static_cast<std::uint8_t>(((nSegment << SEGMENT_SHIFT) | nStep) ^ mask);
}

// The magnitude is truncated to 14 bits whatever the sign, so the law stays symmetric
// about zero.
std::uint8_t LinearToMuLaw(std::int16_t nSample) {
    const std::uint8_t mask = nSample < 0 ? MU_LAW_NEGATIVE_MASK : MU_LAW_POSITIVE_MASK;
    int nValue = (nSample < 0 ? -nSample : nSample) >> 2;
    if (nValue > MU_LAW_CLIP) nValue = MU_LAW_CLIP;
    nValue += MU_LAW_BIAS;
    const int nSegment = Segment(nValue, MU_LAW_SEGMENT_END);
    if (nSegment >= SEGMENTS) return static_cast<std::uint8_t>(0x7F ^ mask);
    const int nStep = (nValue >> (nSegment + 1)) & STEP_MASK;
    return static_cast<std::uint8_t>(((nSegment << SEGMENT_SHIFT) | nStep) ^ mask);
}
