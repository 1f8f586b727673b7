// The server buffer a person may ask for in the environment (PULSE_LATENCY_MSEC), and
// the lead-in silence a fresh stream begins with: at 44200 Hz a device buffer is 884
// frames (20 ms), and the lead-in is the server's buffer less half a device buffer.
#include "platform/drivers/sdl_audio/ServerBuffer.h"

#include <gtest/gtest.h>

namespace {
constexpr unsigned RATE = 44200;
constexpr unsigned BUFFER = 884;
constexpr unsigned DEFAULT = BUFFER / 2;

struct LATENCY_CASE {
    const char* pszValue;
    unsigned nLeadInFrames;
};

constexpr LATENCY_CASE LATENCY_CASES[] = {
    // Unset or unusable: the server holds one device buffer, as SDL asks.
    {nullptr, DEFAULT},
    {"", DEFAULT},
    {"0", DEFAULT},
    {"-20", DEFAULT},
    {"+20", DEFAULT},
    {" 20", DEFAULT},
    {"20 ", DEFAULT},
    {"20ms", DEFAULT},
    {"2.5", DEFAULT},
    {"020", DEFAULT},
    {"0x3C", DEFAULT},
    // Larger than any interactive buffer: ignored, never 100 s of silence.
    {"1001", DEFAULT},
    {"100000", DEFAULT},
    // Past every integer type: no overflow, no silence.
    {"4294967296", DEFAULT},
    {"9223372036854775807", DEFAULT},
    {"18446744073709551616", DEFAULT},
    {"99999999999999999999999999999999", DEFAULT},
    // Honoured; never less than one device buffer of server.
    {"1", DEFAULT},
    {"20", DEFAULT},
    {"21", 928 - DEFAULT},
    {"60", 2652 - DEFAULT},
    {"1000", 44200 - DEFAULT},
};
} // namespace

TEST(ServerBuffer, EnvironmentValuesGiveABoundedLeadIn) {
    for (const LATENCY_CASE& c : LATENCY_CASES) {
        SCOPED_TRACE(c.pszValue ? c.pszValue : "(unset)");
        EXPECT_EQ(LeadInFrames(c.pszValue, RATE), c.nLeadInFrames);
    }
}

TEST(ServerBuffer, DeviceBufferIsTwentyMillisecondsWithinSdlsLimits) {
    EXPECT_EQ(DeviceBufferFrames(RATE), BUFFER);
    EXPECT_EQ(DeviceBufferFrames(8000), 160u);
    EXPECT_EQ(DeviceBufferFrames(1), 1u);
    EXPECT_EQ(DeviceBufferFrames(4000000000u), 32768u);
    // An absurd rate with the longest server buffer still gives a lead-in that fits.
    EXPECT_EQ(LeadInFrames("1000", 4000000000u), 192000u - 16384u);
}
