// Replays: the bracketed marks, their timing, and the player's calls in order.
#include "tests/dialer/KeypadFixture.h"

#include "tone/DtmfPlayer.h"

#include <functional>
#include <map>
#include <utility>

namespace {

// The pause between the end of one tone and the start of the next key. At 300 ms a tone, keys
// start at 0, 325 and 650 ms.
constexpr DWORD GAP_MS = 25;

// The tone length must be the one the command uses, because it only feeds the expected times and
// is not passed to the dialog. The marks hold one entry for each key and then the plain sequence.
struct REPLAY_CASE {
    const char* keys;
    int nCommandID;
    DWORD nToneMs;
    std::vector<std::string> marks; // what the display shows, step by step
};

void PrintTo(const REPLAY_CASE& c, std::ostream* os) {
    *os << "\"" << c.keys << "\" at " << c.nToneMs << " ms";
}

// The key index of each descriptor the player writes, from the order it prepared them.
std::map<const WAVEHDR*, int> DescriptorIndex(const std::vector<WAVEOUT_CALL>& calls) {
    std::map<const WAVEHDR*, int> index;
    for (const WAVEOUT_CALL& call : calls)
        if (call.eCall == WAVEOUT_CALL_KIND::PrepareHeader)
            index.emplace(call.pwh, static_cast<int>(index.size()));
    return index;
}

// The audio calls a replay makes, as text: "play 5@0", "stop@300". A PlayKey that finds
// the flag still set (the fake delivers WOM_DONE on its own thread) cuts the device
// first; that reset, at the very time of the write, depends on thread timing and is left out.
std::vector<std::string> ReplayTrace(const std::vector<WAVEOUT_CALL>& calls, std::uint64_t nStartMs) {
    const std::map<const WAVEHDR*, int> index = DescriptorIndex(calls);
    std::vector<std::string> trace;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const WAVEOUT_CALL& call = calls[i];
        // Calls made before the start, such as the preparing ones NewCalls puts in front, wrap
        // around in this unsigned subtraction. Neither branch below uses their text.
        const std::string at = "@" + std::to_string(call.nTimeMs - nStartMs);
        if (call.eCall == WAVEOUT_CALL_KIND::Write) {
            auto it = index.find(call.pwh);
            // A write with an unknown descriptor is traced as -1 rather than dropped, so it shows
            // up in the comparison.
            trace.push_back("play " + std::to_string(it == index.end() ? -1 : it->second) + at);
        } else if (call.eCall == WAVEOUT_CALL_KIND::Reset) {
            // A reset is left out only when the next call is a write in the same millisecond. One
            // at 300 followed by a write at 325 is kept, and so is a reset that ends the list.
            const bool bBeforeWrite = i + 1 < calls.size() &&
                                      calls[i + 1].eCall == WAVEOUT_CALL_KIND::Write &&
                                      calls[i + 1].nTimeMs == call.nTimeMs;
            if (!bBeforeWrite) trace.push_back("stop" + at);
        }
    }
    return trace;
}

// What a replay of c.keys must show and call, from its start.
std::vector<DISPLAY_STEP> ExpectedMarks(const REPLAY_CASE& c, std::uint64_t nStartMs) {
    std::vector<DISPLAY_STEP> steps;
    for (std::size_t i = 0; i < c.marks.size(); ++i)
        steps.push_back({nStartMs + i * (c.nToneMs + GAP_MS), c.marks[i]});
    return steps;
}

// Each key gives a play and a stop, and one more stop follows the last gap. A single key at 500 ms
// gives a play at 0 and stops at 500 and 525.
std::vector<std::string> ExpectedCalls(const REPLAY_CASE& c) {
    std::vector<std::string> trace;
    const std::string keys = c.keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::uint64_t nKeyStart = i * (c.nToneMs + GAP_MS);
        trace.push_back("play " + std::to_string(CDtmfPlayer::KeyIndex(keys[i])) + "@" +
                        std::to_string(nKeyStart));
        trace.push_back("stop@" + std::to_string(nKeyStart + c.nToneMs));
    }
    trace.push_back("stop@" + std::to_string(keys.size() * (c.nToneMs + GAP_MS)));
    return trace;
}

// Replay only queues steps; the fields are filled while Run plays them, so they are to be read
// after Run. A test that queues its own steps must set m_calls before it uses NewCalls.
class CReplayTest : public CKeypadTest {
protected:
    // Taps the keys, lets the engine start (unless told not to), and replays with nothing
    // else recorded.
    void Replay(const REPLAY_CASE& c, bool bWaitForStart = true) {
        Tap(c.keys);
        if (bWaitForStart) WaitForStart();
        // The baseline is taken after the taps and the engine's start, so that opening and
        // preparing the device do not count as calls of the replay.
        Display().Call([this] {
            Display().ClearPaints();
            m_calls = Audio().Calls().size();
        });
        // Nothing waits between this reading and the command, so it is the time at which the
        // replay starts.
        ReadClock(m_nStartMs);
        Display().ClickCommandBar(c.nCommandID);
        // Read while the dialog, and with it the player's descriptors, still exist.
        Display().Call([this] { m_replayCalls = NewCalls(); });
        ReadDisplay(m_after);
    }
    // Returns the calls made since the baseline, with every preparing call put in front so that
    // ReplayTrace can number the descriptors. A preparing call made after the baseline appears
    // twice, which the map ignores. The recorded list must not be cleared after m_calls is set, or
    // the offset would no longer fit it.
    std::vector<WAVEOUT_CALL> NewCalls() {
        std::vector<WAVEOUT_CALL> all = Audio().Calls();
        std::vector<WAVEOUT_CALL> prepares = Audio().Calls(WAVEOUT_CALL_KIND::PrepareHeader);
        std::vector<WAVEOUT_CALL> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_calls), all.end());
        fresh.insert(fresh.begin(), prepares.begin(), prepares.end()); // for the descriptor index
        return fresh;
    }

    std::size_t m_calls{0};
    std::uint64_t m_nStartMs{0};
    std::vector<WAVEOUT_CALL> m_replayCalls;
    std::string m_after;
};

class CReplaySpeedTest : public CReplayTest, public ::testing::WithParamInterface<REPLAY_CASE> {};

TEST_P(CReplaySpeedTest, MarksEachPositionThenShowsThePlainSequence) {
    const REPLAY_CASE& c = GetParam();
    Replay(c);
    Run();

    // The lists must be equal, so an extra repaint fails as surely as a missing or late one.
    EXPECT_EQ(DisplayPaints(), ExpectedMarks(c, m_nStartMs));
    EXPECT_EQ(ReplayTrace(m_replayCalls, m_nStartMs), ExpectedCalls(c)) << "times from the replay's start";
    EXPECT_EQ(m_after, c.keys) << "a replay leaves the sequence as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, CReplaySpeedTest,
    ::testing::Values(REPLAY_CASE{"123", IDC_REPLAY, 300, {"[1]23", "1[2]3", "12[3]", "123"}},
                      // The mark follows the position, not the character.
                      REPLAY_CASE{"11", ID_FAST_REPLAY, 160, {"[1]1", "1[1]", "11"}},
                      REPLAY_CASE{"5", ID_SLOW_REPLAY, 500, {"[5]", "5"}},
                      REPLAY_CASE{
                          "*#AD", ID_FAST_REPLAY, 160, {"[*]#AD", "*[#]AD", "*#[A]D", "*#A[D]", "*#AD"}}));

TEST_F(CReplayTest, EmptySequenceCallsNothingAndTakesNoTime) {
    std::uint64_t nBefore = 0, nAfter = 0;
    WaitForStart();
    Display().Call([this] {
        Display().ClearPaints();
        m_calls = Audio().Calls().size();
    });
    ReadClock(nBefore);
    // All three commands stand between the two clock readings. Virtual time moves on with every
    // sleep, so equal readings show that none of them slept for a tone or a gap.
    for (int nCommandID : {ID_SLOW_REPLAY, IDC_REPLAY, ID_FAST_REPLAY})
        Display().ClickCommandBar(nCommandID);
    ReadClock(nAfter);
    std::size_t nCallsAfter = 0;
    Display().Call([this, &nCallsAfter] { nCallsAfter = Audio().Calls().size(); });
    Run();

    EXPECT_EQ(nCallsAfter, m_calls);
    EXPECT_EQ(nAfter, nBefore);
    EXPECT_TRUE(DisplayPaints().empty());
}

TEST_F(CReplayTest, TenKeysAtNormalSpeedKeepTheDialogBusyForTheirWholeLength) {
    std::uint64_t nStart = 0, nEnd = 0;
    Tap("1234567890");
    WaitForStart();
    ReadClock(nStart);
    Display().ClickCommandBar(IDC_REPLAY);
    ReadClock(nEnd);
    Run();

    // Ten keys at 325 ms each make 3250 ms. The lower bound leaves room for time spent beyond the
    // tones and gaps.
    EXPECT_GE(nEnd - nStart, 10u * (300 + GAP_MS));
}

TEST_F(CReplayTest, SequenceWiderThanTheDisplayIsHeldAndReplayedWhole) {
    const std::string keys = "123A456B789C*0#D123A456B789C*0#D";
    // Thirty-two keys, the sixteen of the keypad twice over. The marks stay empty because this
    // test does not compare paints. The case may be a temporary, since the steps Replay queues
    // capture only the fixture.
    Replay(REPLAY_CASE{keys.c_str(), ID_FAST_REPLAY, 160, {}});
    Run();

    std::vector<std::string> played;
    // The start is given as 0 because the times are cut off at the "@"; only the order of the keys
    // is compared.
    for (const std::string& call : ReplayTrace(m_replayCalls, 0))
        if (call.rfind("play", 0) == 0) played.push_back(call.substr(0, call.find('@')));
    ASSERT_EQ(played.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(played[i], "play " + std::to_string(CDtmfPlayer::KeyIndex(keys[i]))) << "key " << i;
    EXPECT_EQ(m_after, keys);
}

// A virtual clock that runs an action at the first sleep after it is armed: a tap that
// arrives while a replay holds the dialog's thread.
class CArmedClock final : public CClock {
public:
    std::uint64_t NowMs() override { return m_clock.NowMs(); }
    void SleepMs(DWORD nMs) override {
        // The action is taken out before it runs, so it happens once, even if it should sleep
        // itself. It runs before the time moves on, at the very start of that sleep.
        if (std::function<void()> fn = std::exchange(m_fnAtSleep, nullptr)) fn();
        m_clock.SleepMs(nMs);
    }
    bool IsVirtual() const override { return true; }
    void AdvanceTo(std::uint64_t nMs) override { m_clock.AdvanceTo(nMs); }

    std::function<void()> m_fnAtSleep;

private:
    CVirtualClock m_clock;
};

TEST_F(CReplayTest, TapDuringAReplayIsAppendedAfterIt) {
    CArmedClock clock;
    // Takes the place of the fixture's clock for this test. ReadClock still reads the fixture's
    // own, so the test compares texts and no times.
    CScopedClock clockScope(clock);
    Tap("12");
    WaitForStart();
    Display().Call([this, &clock] {
        Display().ClearPaints();
        // Armed only after the engine's start, directly before the replay, so that no earlier
        // sleep uses up the action.
        clock.m_fnAtSleep = [this] {
            HWND hKey = ::GetDlgItem(Dialog().m_hWnd, IDC_KEY_3);
            ::PostMessage(Dialog().m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_KEY_3, BN_CLICKED),
                          reinterpret_cast<LPARAM>(hKey));
        };
    });
    Display().ClickCommandBar(IDC_REPLAY);
    ReadDisplay(m_after);
    Run();

    std::vector<std::string> shown;
    for (const DISPLAY_STEP& step : DisplayPaints())
        shown.push_back(step.text);
    // Only the first three paints belong to the replay; the paint of the added "3" may follow
    // them.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
              (std::vector<std::string>{"[1]2", "1[2]", "12"}));
    EXPECT_EQ(m_after, "123");
}

struct SILENT_CASE {
    // Becomes part of the test's name through the generator below, so it must be unique and hold
    // no spaces or punctuation.
    const char* name;
    UINT nDevs;
    bool bWaitForStart;
};

void PrintTo(const SILENT_CASE& c, std::ostream* os) { *os << c.name; }

class CSilentReplayTest : public CReplayTest, public ::testing::WithParamInterface<SILENT_CASE> {};

TEST_P(CSilentReplayTest, ShowsTheSameStepsWithTheSameTimingAndSoundsNothing) {
    const REPLAY_CASE c{"123", IDC_REPLAY, 300, {"[1]23", "1[2]3", "12[3]", "123"}};
    // Set before Run, so the engine finds this number of devices when it starts.
    Audio().SetNumDevs(GetParam().nDevs);
    Replay(c, GetParam().bWaitForStart);
    WaitForStart(); // a start that fell due meanwhile runs now, after the replay
    Run();

    std::vector<DISPLAY_STEP> replayPaints = DisplayPaints();
    // Cuts off paints that came after the replay. Taking the smaller size keeps a list that is too
    // short from being filled up with empty steps.
    replayPaints.resize(std::min(replayPaints.size(), c.marks.size()));
    EXPECT_EQ(replayPaints, ExpectedMarks(c, m_nStartMs));
    for (const WAVEOUT_CALL& call : m_replayCalls) {
        // A write may be attempted, but it must have failed.
        if (call.eCall != WAVEOUT_CALL_KIND::Write) continue;
        EXPECT_NE(call.result, MMSYSERR_NOERROR) << "a tone was played";
    }
    if (GetParam().bWaitForStart) return;
    // Three keys at 325 ms each end 975 ms after the start. The query for devices stands for the
    // engine's start here, so none may come earlier.
    const std::uint64_t nReplayEnd = m_nStartMs + 3 * (300 + GAP_MS);
    for (const WAVEOUT_CALL& call : Audio().Calls(WAVEOUT_CALL_KIND::GetNumDevs))
        EXPECT_GE(call.nTimeMs, nReplayEnd) << "the engine started during the replay";
}

INSTANTIATE_TEST_SUITE_P(Silent, CSilentReplayTest,
                         ::testing::Values(SILENT_CASE{"BeforeTheEngineStarted", 1, false},
                                           SILENT_CASE{"WithNoAudioDevice", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// While a replay sleeps, the display driver is served and the person's input kept: the
// script runs on during the replay, as a person's taps and the desktop's requests reach
// the real drivers.
class CBusyReplayTest : public CReplayTest {
protected:
    // With this set, steps queued after a replay command run while the replay sleeps, and a Wait
    // after it counts from the replay's start.
    void SetUp() override { Display().RunScriptWhileBusy(); }
};

TEST_F(CBusyReplayTest, InputDuringAReplayTakesEffectAfterItInOrder) {
    const REPLAY_CASE c{"12", IDC_REPLAY, 300, {"[1]2", "1[2]", "12"}};
    std::string during, after;
    std::uint64_t nDuringMs = 0;
    Tap(c.keys);
    WaitForStart();
    // The baseline is queued by hand because Replay reads the calls and the display straight after
    // the command, which here would be in the middle of the replay.
    Display().Call([this] {
        Display().ClearPaints();
        m_calls = Audio().Calls().size();
    });
    ReadClock(m_nStartMs);
    Display().ClickCommandBar(c.nCommandID);
    // Into the first tone: the driver is asked then, and the display shows the mark.
    Display().Wait(100);
    ReadDisplay(during);
    ReadClock(nDuringMs);
    Tap("3");
    Display().ClickCommandBar(IDC_CLEAR);
    Tap("4");
    Display().Type(u"5");
    Display().Key(VK_BACK);
    Display().Type(u"6");
    // The replay lasts 2 * 325 = 650 ms, and this wait ends 1100 ms after its start, when the held
    // input has been taken.
    Display().Wait(1000); // past the replay's end
    Display().Call([this] { m_replayCalls = NewCalls(); });
    ReadDisplay(after);
    Run();

    EXPECT_EQ(during, "[1]2");
    EXPECT_EQ(nDuringMs, m_nStartMs + 100);
    std::vector<DISPLAY_STEP> replayPaints = DisplayPaints();
    replayPaints.resize(std::min(replayPaints.size(), c.marks.size()));
    EXPECT_EQ(replayPaints, ExpectedMarks(c, m_nStartMs))
        << "input during the replay changes none of its steps";
    EXPECT_EQ(ReplayTrace(m_replayCalls, m_nStartMs), ExpectedCalls(c));
    EXPECT_EQ(after, "46") << "tap 3, Clear, tap 4, type 5, Backspace, type 6: in that order";
}

struct CLOSE_CASE {
    // Used as the test's name, so the same limits hold as for the silent cases.
    const char* name;
    std::function<void(CHeadlessDisplay&)> ask;
};

void PrintTo(const CLOSE_CASE& c, std::ostream* os) { *os << c.name; }

class CCloseDuringReplayTest : public CBusyReplayTest, public ::testing::WithParamInterface<CLOSE_CASE> {};

TEST_P(CCloseDuringReplayTest, EndsTheReplayAtOnceSilentlyAndClosesTheKeypad) {
    // At slow speed the keys start 525 ms apart, so the second tone runs from 525 to 1025 ms and
    // the close falls 75 ms into it.
    constexpr std::uint64_t CLOSE_AT_MS = 600; // in the second key's tone
    Tap("1234");
    WaitForStart();
    Display().Call([this] {
        Display().ClearPaints();
        m_calls = Audio().Calls().size();
    });
    ReadClock(m_nStartMs);
    Display().ClickCommandBar(ID_SLOW_REPLAY);
    Display().Wait(CLOSE_AT_MS);
    // Asked for before the close, and so never taken: the keypad is closing.
    Display().ClickCommandBar(IDC_REPLAY);
    Tap("5");
    GetParam().ask(Display());
    // The script must end with the close; if this step runs at all, the test fails.
    Display().Call([] { ADD_FAILURE() << "the keypad took input after the close"; });
    Run();

    const std::uint64_t nCloseMs = m_nStartMs + CLOSE_AT_MS;
    // Left to run, four slow keys would have taken 2100 ms.
    EXPECT_EQ(m_clock.NowMs(), nCloseMs) << "the rest of the replay took no time";
    // Exactly two paints: neither the third mark nor the plain sequence is shown once the close
    // has been asked for.
    EXPECT_EQ(DisplayPaints(),
              (std::vector<DISPLAY_STEP>{{m_nStartMs, "[1]234"}, {m_nStartMs + 525, "1[2]34"}}));
    const std::vector<WAVEOUT_CALL> calls = Audio().Calls();
    std::vector<std::uint64_t> writes;
    bool bCut = false;
    for (std::size_t i = m_calls; i < calls.size(); ++i) {
        if (calls[i].eCall == WAVEOUT_CALL_KIND::Write) writes.push_back(calls[i].nTimeMs - m_nStartMs);
        // Once true it stays true. A reset at the time of the close is what shows that the second
        // tone was cut short instead of sounding on to 1025 ms.
        bCut = bCut || (calls[i].eCall == WAVEOUT_CALL_KIND::Reset && calls[i].nTimeMs == nCloseMs);
    }
    EXPECT_EQ(writes, (std::vector<std::uint64_t>{0, 525})) << "no tone starts after the close";
    EXPECT_TRUE(bCut) << "the sounding tone is cut at the close";
}

// Each way of asking is held to the same times, paints and calls, so a new one needs only a row
// here.
INSTANTIATE_TEST_SUITE_P(
    Requests, CCloseDuringReplayTest,
    ::testing::Values(CLOSE_CASE{"WindowClose", [](CHeadlessDisplay& display) { display.Close(); }},
                      CLOSE_CASE{"Escape", [](CHeadlessDisplay& display) { display.Key(VK_ESCAPE); }},
                      CLOSE_CASE{"CtrlW", [](CHeadlessDisplay& display) { display.Chord(FCONTROL, 'W'); }},
                      CLOSE_CASE{"CtrlQ", [](CHeadlessDisplay& display) { display.Chord(FCONTROL, 'Q'); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
