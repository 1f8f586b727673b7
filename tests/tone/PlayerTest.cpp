// The tone player driven through the recording waveform-audio fake, under the virtual clock.
#include "tone/DtmfPlayer.h"

#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
using enum WAVEOUT_CALL_KIND;

class PlayerTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_pPlayer.reset();
        m_fake.WaitDelivered();
    }

    // A ready player on the fake's devices, with the record of its start-up cleared.
    CDtmfPlayer& ReadyPlayer() {
        m_pPlayer = std::make_unique<CDtmfPlayer>();
        m_pPlayer->Initialize();
        m_fake.ClearCalls();
        return *m_pPlayer;
    }

    std::vector<WAVEOUT_CALL_KIND> CallKinds() const {
        std::vector<WAVEOUT_CALL_KIND> kinds;
        for (const WAVEOUT_CALL& call : m_fake.Calls())
            kinds.push_back(call.eCall);
        return kinds;
    }

    int WrittenKey() const {
        auto writes = m_fake.Calls(Write);
        if (writes.size() != 1) return -100 - static_cast<int>(writes.size());
        for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
            if (writes[0].pwh->lpData == reinterpret_cast<const char*>(m_pPlayer->GetKeyWave(nKey)))
                return nKey;
        }
        return -1;
    }

    CVirtualClock m_clock;
    CFakeWaveOut m_fake;
    CScopedClock m_clockScope{m_clock};
    CScopedWaveOutDriver m_audioScope{m_fake};
    std::unique_ptr<CDtmfPlayer> m_pPlayer;
};

struct KEY_CASE {
    char key;
    int nIndex;
};
} // namespace

TEST_F(PlayerTest, EachKeyCharacterWritesItsOwnWaveform) {
    const KEY_CASE cases[] = {{'1', 0},  {'2', 1},  {'3', 2},  {'A', 3},  {'a', 3},  {'4', 4},  {'5', 5},
                              {'6', 6},  {'B', 7},  {'b', 7},  {'7', 8},  {'8', 9},  {'9', 10}, {'C', 11},
                              {'c', 11}, {'*', 12}, {'0', 13}, {'#', 14}, {'D', 15}, {'d', 15}};
    CDtmfPlayer& player = ReadyPlayer();
    for (const KEY_CASE& c : cases) {
        SCOPED_TRACE(c.key);
        g_bPlaying = 0;
        m_fake.ClearCalls();
        player.PlayKey(c.key);
        // With the flag clear there is no reset first: one write, of a full prepared second.
        ASSERT_EQ(CallKinds(), std::vector{Write});
        EXPECT_EQ(WrittenKey(), c.nIndex);
        EXPECT_EQ(m_fake.Calls(Write)[0].result, MMSYSERR_NOERROR);
        EXPECT_EQ(m_fake.Calls(Write)[0].pwh->dwBufferLength, DTMF_KEY_BYTES);
        EXPECT_EQ(g_bPlaying, 1);
        player.StopTone();
        m_fake.WaitDelivered();
    }
}

TEST_F(PlayerTest, FlagStaysSetUntilTheBufferPlaysOut) {
    CDtmfPlayer& player = ReadyPlayer();
    player.PlayKey('5');
    m_fake.WaitDelivered();
    EXPECT_EQ(g_bPlaying, 1);
    // WOM_DONE arrives on the fake's own thread.
    ASSERT_NE(m_fake.FinishNextBuffer(), nullptr);
    m_fake.WaitDelivered();
    EXPECT_EQ(g_bPlaying, 0);
    // The flag is clear, so the next key starts without a reset.
    m_fake.ClearCalls();
    player.PlayKey('6');
    EXPECT_EQ(CallKinds(), std::vector{Write});
}

TEST_F(PlayerTest, KeyWhilePlayingCutsTheToneFirst) {
    CDtmfPlayer& player = ReadyPlayer();
    player.PlayKey('1');
    player.PlayKey('2');
    EXPECT_EQ(CallKinds(), (std::vector{Write, Reset, Write}));
    // Only the second tone is queued; the first came back as cut.
    ASSERT_EQ(m_fake.Queued().size(), 1u);
    EXPECT_EQ(m_fake.Queued()[0]->lpData, reinterpret_cast<const char*>(player.GetKeyWave(1)));
}

TEST_F(PlayerTest, NotAKeyWritesNothingAndClearsTheFlag) {
    CDtmfPlayer& player = ReadyPlayer();
    for (char key : {'E', ' ', '\0', 'e', '\x80', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(key));
        g_bPlaying = 0;
        m_fake.ClearCalls();
        player.PlayKey(key);
        EXPECT_TRUE(m_fake.Calls().empty());
        EXPECT_EQ(g_bPlaying, 0);
        // With the flag set, the device is still reset first.
        g_bPlaying = 1;
        player.PlayKey(key);
        EXPECT_EQ(CallKinds(), std::vector{Reset});
        EXPECT_EQ(g_bPlaying, 0);
    }
}

TEST_F(PlayerTest, StopRequestCutsAndLeavesTheFlagSet) {
    CDtmfPlayer& player = ReadyPlayer();
    player.PlayKey('_');
    EXPECT_EQ(CallKinds(), std::vector{Reset});
    m_fake.WaitDelivered();
    EXPECT_EQ(g_bPlaying, 1);
    m_fake.ClearCalls();
    player.PlayKey('7');
    EXPECT_EQ(CallKinds(), (std::vector{Reset, Write}));
}

TEST_F(PlayerTest, BeforeInitializeNothingIsWritten) {
    CDtmfPlayer player;
    g_bPlaying = 0;
    player.PlayKey('5');
    player.StopTone();
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_EQ(g_bPlaying, 1);
}

TEST_F(PlayerTest, ConstructionClearsTheFlag) {
    g_bPlaying = 1;
    CDtmfPlayer player;
    EXPECT_EQ(g_bPlaying, 0);
}

TEST_F(PlayerTest, DestroyingAnUninitialisedPlayerMakesNoCall) {
    { CDtmfPlayer player; }
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(PlayerTest, NoDeviceMeansNoOpenAndSilentRefusals) {
    m_fake.SetNumDevs(0);
    m_pPlayer = std::make_unique<CDtmfPlayer>();
    m_pPlayer->Initialize();
    EXPECT_TRUE(m_fake.Calls(Open).empty());
    // The descriptors are still filled and offered; the service refuses them all.
    auto prepares = m_fake.Calls(PrepareHeader);
    ASSERT_EQ(prepares.size(), 16u);
    for (int nKey = 0; nKey < DTMF_KEY_COUNT; ++nKey) {
        EXPECT_EQ(prepares[nKey].hwo, nullptr);
        EXPECT_EQ(prepares[nKey].result, MMSYSERR_INVALHANDLE);
        EXPECT_EQ(prepares[nKey].pwh->lpData, reinterpret_cast<const char*>(m_pPlayer->GetKeyWave(nKey)));
        EXPECT_EQ(prepares[nKey].pwh->dwBufferLength, DTMF_KEY_BYTES);
    }
    // Ready: a key is offered to the (absent) device, and refused.
    m_fake.ClearCalls();
    m_pPlayer->PlayKey('5');
    ASSERT_EQ(m_fake.Calls(Write).size(), 1u);
    EXPECT_EQ(m_fake.Calls(Write)[0].result, MMSYSERR_INVALHANDLE);
    // Nothing was opened, so destruction closes nothing.
    m_fake.ClearCalls();
    m_pPlayer.reset();
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(PlayerTest, DeviceSearchTakesTheFirstThatAcceptsTheFormat) {
    struct SEARCH_CASE {
        UINT nDevs;
        std::vector<UINT> refusing;
        std::vector<UINT> tried;
        std::size_t nCounts; // times the count was asked
        bool bOpened;
    };
    const SEARCH_CASE cases[] = {
        {1, {}, {0}, 1, true},
        {3, {0}, {0, 1}, 2, true},
        {3, {0, 1}, {0, 1, 2}, 3, true},
        {2, {0, 1}, {0, 1}, 3, false},
    };
    for (const SEARCH_CASE& c : cases) {
        SCOPED_TRACE(c.nDevs);
        CFakeWaveOut fake;
        CScopedWaveOutDriver audioScope(fake);
        fake.SetNumDevs(c.nDevs);
        for (UINT uDevice : c.refusing)
            fake.RefuseFormats(uDevice);
        {
            CDtmfPlayer player;
            player.Initialize();
            std::vector<UINT> tried;
            for (const WAVEOUT_CALL& call : fake.Calls(Open))
                tried.push_back(call.uDeviceID);
            EXPECT_EQ(tried, c.tried);
            // The count is asked before the first attempt and again after each failed one.
            EXPECT_EQ(fake.Calls(GetNumDevs).size(), c.nCounts);
            EXPECT_EQ(fake.OpenDeviceCount(), c.bOpened ? 1 : 0);
            for (const WAVEOUT_CALL& call : fake.Calls(PrepareHeader))
                EXPECT_EQ(call.result, c.bOpened ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE);
        }
        EXPECT_EQ(fake.OpenDeviceCount(), 0);
        fake.WaitDelivered();
    }
}

TEST_F(PlayerTest, OpenAsksForSixteenBitMonoAt44200) {
    ReadyPlayer();
    m_pPlayer.reset();
    m_pPlayer = std::make_unique<CDtmfPlayer>();
    m_pPlayer->Initialize();
    auto opens = m_fake.Calls(Open);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].fdwOpen, CALLBACK_FUNCTION);
    const WAVEFORMATEX& wfx = opens[0].wfx;
    EXPECT_EQ(wfx.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wfx.nChannels, 1);
    EXPECT_EQ(wfx.nSamplesPerSec, 44200u);
    EXPECT_EQ(wfx.nAvgBytesPerSec, 88400u);
    EXPECT_EQ(wfx.nBlockAlign, 2);
    EXPECT_EQ(wfx.wBitsPerSample, 16);
}

TEST_F(PlayerTest, CloseRetriesEveryTenMillisecondsWhileStillPlaying) {
    CDtmfPlayer& player = ReadyPlayer();
    player.PlayKey('9');
    m_fake.QueueCloseResults({WAVERR_STILLPLAYING, WAVERR_STILLPLAYING});
    m_fake.ClearCalls();
    const std::uint64_t nStart = m_clock.NowMs();
    m_pPlayer.reset();

    auto calls = m_fake.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].eCall, Reset);
    // Every prepared descriptor is unprepared, each once, between the reset and the closes.
    auto unprepares = m_fake.Calls(UnprepareHeader);
    ASSERT_EQ(unprepares.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(calls[1 + i].eCall, UnprepareHeader);
        EXPECT_EQ(unprepares[i].result, MMSYSERR_NOERROR);
    }
    auto closes = m_fake.Calls(Close);
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_EQ(closes[0].nTimeMs, nStart);
    EXPECT_EQ(closes[1].nTimeMs, nStart + 10);
    EXPECT_EQ(closes[2].nTimeMs, nStart + 20);
    EXPECT_EQ(closes[2].result, MMSYSERR_NOERROR);
    EXPECT_EQ(calls.size(), 1u + 16u + 3u);
    EXPECT_EQ(m_fake.OpenDeviceCount(), 0);
}

TEST_F(PlayerTest, AnyOtherCloseResultEndsTheAttempts) {
    ReadyPlayer();
    m_fake.QueueCloseResults({MMSYSERR_ERROR});
    m_fake.ClearCalls();
    m_pPlayer.reset();
    EXPECT_EQ(m_fake.Calls(Close).size(), 1u);
    EXPECT_EQ(m_clock.NowMs(), 0u);
}

TEST_F(PlayerTest, CallbackClearsTheFlagOnlyOnDone) {
    g_bPlaying = 1;
    WaveOutCallback(nullptr, WOM_DONE - 1, 0, 0, 0);
    WaveOutCallback(nullptr, WOM_DONE + 1, 0, 0, 0);
    EXPECT_EQ(g_bPlaying, 1);
    WaveOutCallback(nullptr, WOM_DONE, 0, 0, 0);
    EXPECT_EQ(g_bPlaying, 0);
}

// A replay's pattern, as the fake sees it with virtual times: play, cut after the interval,
// gap, play, cut, and one more cut at the end. The cuts come back on the fake's thread
// while the main thread sleeps: the one byte both touch is the flag (TSan checks this).
TEST_F(PlayerTest, ReplayPatternWithCallbacksFromAnotherThread) {
    CDtmfPlayer& player = ReadyPlayer();
    for (char key : {'1', '2', '3'}) {
        player.PlayKey(key);
        Sleep(160);
        player.StopTone();
        Sleep(25);
    }
    player.StopTone();
    m_fake.WaitDelivered();
    EXPECT_EQ(g_bPlaying, 0);
    std::vector<std::pair<WAVEOUT_CALL_KIND, std::uint64_t>> seen;
    for (const WAVEOUT_CALL& call : m_fake.Calls())
        seen.emplace_back(call.eCall, call.nTimeMs);
    const std::vector<std::pair<WAVEOUT_CALL_KIND, std::uint64_t>> expected = {
        {Write, 0}, {Reset, 160}, {Write, 185}, {Reset, 345}, {Write, 370}, {Reset, 530}, {Reset, 555}};
    // A WOM_DONE from a cut may still be on its way when the next key starts; then that key
    // begins with a reset of its own, which the replay does not need but the player allows.
    std::vector<std::pair<WAVEOUT_CALL_KIND, std::uint64_t>> withoutExtraResets;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const bool bExtra = seen[i].first == Reset && i + 1 < seen.size() && seen[i + 1].first == Write &&
                            seen[i + 1].second == seen[i].second;
        if (!bExtra) withoutExtraResets.push_back(seen[i]);
    }
    EXPECT_EQ(withoutExtraResets, expected);
}
