// The device buffer (what the sound server holds for a stream) and the lead-in silence of
// a fresh stream, at the keypad's rate and at the edges of what SDL can ask for.
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <gtest/gtest.h>

TEST(ServerBuffer, TwentyMillisecondsWithinSdlsLimitsAndHalfOfThatLeadIn) {
    struct RATE_CASE {
        unsigned nRate;
        unsigned nBufferFrames;
        unsigned nLeadInFrames;
    };
    constexpr RATE_CASE cases[] = {
        {44200, 884, 442},           // the keypad's own
        {8000, 160, 80},             // telephony
        {1, 1, 1},                   // never an empty buffer, never no lead-in
        {4000000000u, 32768, 16384}, // SDL's frame count is 16 bits
    };
    for (const RATE_CASE& c : cases) {
        SCOPED_TRACE(c.nRate);
        EXPECT_EQ(DeviceBufferFrames(c.nRate), c.nBufferFrames);
        EXPECT_EQ(LeadInFrames(c.nRate), c.nLeadInFrames);
    }
}
