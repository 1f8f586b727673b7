// A stream's time line under a sound server that asks in time and under one that asks
// for nothing for two seconds (a resumed or idle null sink that played ahead): tones
// cut by the clock sound as long as the clock said, with the gaps between them, and
// every buffer is done once.
#include "platform/drivers/sdl_audio/PlayTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {
using namespace std::chrono_literals;
using CSteady = std::chrono::steady_clock;

constexpr DWORD RATE = 44200;
constexpr WAVEFORMATEX FORMAT{WAVE_FORMAT_PCM, 1, RATE, RATE * 2, 2, 16, 0};
constexpr int KEY_SAMPLES = static_cast<int>(RATE); // a key's one second
constexpr int MS = RATE / 1000;                     // samples per millisecond, near enough
constexpr auto BUFFER = 20ms;                       // what the server asks for at a time

int Samples(CSteady::duration span) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(span).count() * RATE /
                            1000000);
}

class PlayTimelineTest : public ::testing::Test {
protected:
    // A key whose samples are all the same non-zero value, so a run of it can be measured.
    struct KEY {
        std::vector<short> samples;
        WAVEHDR hdr{};
    };
    KEY& Key(short nValue) {
        KEY& key = m_keys.emplace_back();
        key.samples.assign(KEY_SAMPLES, nValue);
        key.hdr.lpData = reinterpret_cast<char*>(key.samples.data());
        key.hdr.dwBufferLength = KEY_SAMPLES * 2;
        key.hdr.dwFlags = WHDR_PREPARED;
        return key;
    }
    // The server asks for what it plays, BUFFER at a time.
    void Serve(CSteady::duration span) {
        for (int nLeft = Samples(span); nLeft > 0;) {
            const int nTake = std::min(nLeft, Samples(BUFFER));
            std::vector<short> chunk(static_cast<std::size_t>(nTake));
            m_timeline.Render(reinterpret_cast<std::uint8_t*>(chunk.data()),
                              static_cast<std::uint32_t>(nTake * 2));
            m_out.insert(m_out.end(), chunk.begin(), chunk.end());
            nLeft -= nTake;
        }
    }
    // Runs of equal samples in what the server played: value and length.
    std::vector<std::pair<short, int>> Runs() const {
        std::vector<std::pair<short, int>> runs;
        for (short s : m_out) {
            if (runs.empty() || runs.back().first != s)
                runs.emplace_back(s, 1);
            else
                ++runs.back().second;
        }
        return runs;
    }
    static void OnDone(void* pContext, WAVEHDR* pwh) {
        static_cast<PlayTimelineTest*>(pContext)->m_done.push_back(pwh);
    }

    std::vector<KEY> m_keys = [] {
        std::vector<KEY> keys;
        keys.reserve(8); // headers stay where the time line was told they are
        return keys;
    }();
    std::vector<short> m_out;
    std::vector<WAVEHDR*> m_done;
    CPlayTimeline m_timeline{FORMAT, &PlayTimelineTest::OnDone, this};
    const CSteady::time_point m_t0 = CSteady::now();
};

TEST_F(PlayTimelineTest, ALateServerPlaysEveryCutToneWholeWithItsGaps) {
    KEY& one = Key(1);
    KEY& two = Key(2);
    // A fast replay of two keys while the server asks for nothing.
    m_timeline.Enqueue(&one.hdr, m_t0);
    m_timeline.CutAll(m_t0 + 160ms);
    m_timeline.Enqueue(&two.hdr, m_t0 + 185ms);
    m_timeline.CutAll(m_t0 + 345ms);
    EXPECT_TRUE(m_timeline.HasWork());
    EXPECT_FALSE(m_timeline.HasQueued());
    // A cut buffer is the caller's again: what it holds now is not what was cut.
    std::fill(one.samples.begin(), one.samples.end(), short{9});
    std::fill(two.samples.begin(), two.samples.end(), short{9});

    // Two seconds late, the server asks.
    Serve(600ms);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0], std::make_pair(short{1}, Samples(160ms)));
    EXPECT_EQ(runs[1], std::make_pair(short{0}, Samples(25ms)));
    EXPECT_EQ(runs[2], std::make_pair(short{2}, Samples(160ms)));
    EXPECT_EQ(runs[3].first, 0);
    EXPECT_EQ(m_done, (std::vector<WAVEHDR*>{&one.hdr, &two.hdr}));
    EXPECT_FALSE(m_timeline.HasWork());
}

TEST_F(PlayTimelineTest, AServerInTimeHearsACutAtOnce) {
    KEY& one = Key(1);
    KEY& two = Key(2);
    m_timeline.Enqueue(&one.hdr, m_t0);
    Serve(100ms); // what the server has had stays sent
    m_timeline.CutAll(m_t0 + 60ms);
    Serve(40ms);
    m_timeline.Enqueue(&two.hdr, m_t0 + 140ms);
    Serve(40ms);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], std::make_pair(short{1}, Samples(100ms)));
    // The cut fell at 100 ms as the server had it; the write came 80 ms after the cut,
    // and the gap kept before it is at most MAX_KEPT_GAP, so it starts at once.
    EXPECT_EQ(runs[1], std::make_pair(short{0}, Samples(40ms)));
    EXPECT_EQ(runs[2], std::make_pair(short{2}, Samples(40ms)));
    EXPECT_EQ(m_done, (std::vector<WAVEHDR*>{&one.hdr}));
}

TEST_F(PlayTimelineTest, QueuedBuffersPlayBackToBackAndALongPauseIsNotKept) {
    KEY& one = Key(1);
    KEY& two = Key(2);
    KEY& three = Key(3);
    // Buffers queued together play one after the other, however late.
    one.hdr.dwBufferLength = 50 * MS * 2;
    two.hdr.dwBufferLength = 50 * MS * 2;
    m_timeline.Enqueue(&one.hdr, m_t0);
    m_timeline.Enqueue(&two.hdr, m_t0);
    m_timeline.CutAll(m_t0 + 80ms);
    // Five seconds after the cut: the silence kept before it is MAX_KEPT_GAP, not five
    // seconds, so a late stream catches up between replays.
    m_timeline.Enqueue(&three.hdr, m_t0 + 5s);
    m_timeline.CutAll(m_t0 + 5s + 30ms);
    Serve(400ms);
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], std::make_pair(short{1}, 50 * MS));
    EXPECT_EQ(runs[1], std::make_pair(short{2}, Samples(80ms) - 50 * MS));
    EXPECT_EQ(runs[2], std::make_pair(short{0}, Samples(CPlayTimeline::MAX_KEPT_GAP)));
    EXPECT_EQ(runs[3], std::make_pair(short{3}, Samples(30ms)));
    EXPECT_EQ(m_done, (std::vector<WAVEHDR*>{&one.hdr, &two.hdr, &three.hdr}));
}

TEST_F(PlayTimelineTest, RetiringHandsBackEveryWriteAndDropsWhatWaits) {
    KEY& one = Key(1);
    KEY& two = Key(2);
    m_timeline.Enqueue(&one.hdr, m_t0);
    m_timeline.CutAll(m_t0 + 160ms);
    m_timeline.Enqueue(&one.hdr, m_t0 + 185ms); // the same key again: done twice
    m_timeline.CutAll(m_t0 + 345ms);
    m_timeline.Enqueue(&two.hdr, m_t0 + 370ms);
    std::vector<DONE_BUFFER> done;
    m_timeline.Retire(done);
    // The cut ones were meant to stop; the queued one was never played.
    EXPECT_EQ(done, (std::vector<DONE_BUFFER>{{&one.hdr, false}, {&one.hdr, false}, {&two.hdr, true}}));
    EXPECT_EQ(two.hdr.dwFlags, WHDR_PREPARED | WHDR_DONE);
    EXPECT_FALSE(m_timeline.HasWork());
    Serve(100ms);
    EXPECT_EQ(Runs().size(), 1u); // silence
    EXPECT_TRUE(m_done.empty());
}
} // namespace
