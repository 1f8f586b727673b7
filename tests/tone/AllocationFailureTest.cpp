// A player whose memory runs out part-way through synthesis: the slot (or slots) that could
// not be allocated stay empty, nothing is ever written from them, and the player is still
// safe to use and to destroy.
#include "tone/DtmfPlayer.h"

#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace {
// The next nothrow array allocation of this many bytes fails (0: none fails).
std::atomic<std::size_t> g_nFailBytes{0};
} // namespace

// Every nothrow array allocation of the test program comes here; all but the one chosen
// go on to the usual allocator, so the usual delete[] releases them.
void* operator new[](std::size_t nBytes, const std::nothrow_t&) noexcept {
    std::size_t nFail = nBytes;
    if (g_nFailBytes.compare_exchange_strong(nFail, 0)) return nullptr;
    try {
        return ::operator new[](nBytes);
    } catch (...) {
        return nullptr;
    }
}

namespace {
constexpr std::size_t TABLE_941_BYTES = (47 + 1024) * sizeof(short); // the 941 Hz row's table

class AllocationFailureTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_nFailBytes = 0;
        m_fake.WaitDelivered();
    }
    CVirtualClock m_clock;
    CFakeWaveOut m_fake;
    CScopedClock m_clockScope{m_clock};
    CScopedWaveOutDriver m_audioScope{m_fake};
};
} // namespace

TEST_F(AllocationFailureTest, AKeyBufferThatFailsLeavesItsSlotEmpty) {
    {
        CDtmfPlayer player;
        g_nFailBytes = DTMF_KEY_BYTES; // the first key buffer, key index 0
        player.Initialize();
        EXPECT_EQ(player.GetKeyWave(0), nullptr);
        for (int nKey = 1; nKey < DTMF_KEY_COUNT; ++nKey)
            EXPECT_NE(player.GetKeyWave(nKey), nullptr) << nKey;
        // Its descriptor is refused by the service; the others play.
        m_fake.ClearCalls();
        player.PlayKey('1');
        player.PlayKey('2');
        auto writes = m_fake.Calls(WAVEOUT_CALL_KIND::Write);
        ASSERT_EQ(writes.size(), 2u);
        EXPECT_NE(writes[0].result, MMSYSERR_NOERROR);
        EXPECT_EQ(writes[1].result, MMSYSERR_NOERROR);
        EXPECT_EQ(m_fake.Queued().size(), 1u);
    }
    EXPECT_EQ(m_fake.OpenDeviceCount(), 0);
}

TEST_F(AllocationFailureTest, ATableThatFailsLeavesItsFourKeysEmpty) {
    CDtmfPlayer player;
    g_nFailBytes = TABLE_941_BYTES;
    player.Initialize();
    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        // Row 4 ("*", "0", "#", "D") sounds 941 Hz.
        EXPECT_EQ(player.GetKeyWave(nKey) == nullptr, nKey >= 12) << nKey;
    }
    m_fake.ClearCalls();
    player.PlayKey('0');
    EXPECT_TRUE(m_fake.Queued().empty());
}
