// Taps compose the sequence on the display; Clear Display empties it; taps make no sound.
#include "tests/dialer/KeypadFixture.h"

namespace {

struct TAP_CASE {
    const char* keys;
    const char* shown;
};

void PrintTo(const TAP_CASE& c, std::ostream* os) { *os << "taps \"" << c.keys << "\""; }

class CTapTest : public CKeypadTest, public ::testing::WithParamInterface<TAP_CASE> {};

TEST_P(CTapTest, TapsAppendTheirCharacterInTapOrder) {
    std::string shown;
    Tap(GetParam().keys);
    ReadDisplay(shown);
    Run();

    EXPECT_EQ(shown, GetParam().shown);
    // The display caught up with the last tap on its own, without a forced repaint.
    ASSERT_FALSE(DisplayPaints().empty());
    EXPECT_EQ(DisplayPaints().back().text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Keypad, CTapTest,
                         ::testing::Values(TAP_CASE{"123#", "123#"}, TAP_CASE{"000", "000"},
                                           // Every key, in keypad order: each row of the table.
                                           TAP_CASE{"123A456B789C*0#D", "123A456B789C*0#D"},
                                           TAP_CASE{"DCBA#*", "DCBA#*"}));

TEST_F(CKeypadTest, TapsMakeNoSoundAfterTheEngineStarted) {
    WaitForStart();
    Display().Call([this] { Audio().ClearCalls(); });
    Tap("5#D");
    std::vector<WAVEOUT_CALL> calls;
    Display().Call([this, &calls] { calls = Audio().Calls(); });
    Run();

    EXPECT_TRUE(calls.empty());
}

TEST_F(CKeypadTest, ClearEmptiesTheSequenceAndRepaintsAtOnce) {
    std::string afterClear, afterNextTap;
    Tap("12");
    Display().ClickCommandBar(IDC_CLEAR);
    ReadDisplay(afterClear);
    Tap("7");
    ReadDisplay(afterNextTap);
    Run();

    EXPECT_EQ(afterClear, "");
    // A new sequence starts with the next key alone.
    EXPECT_EQ(afterNextTap, "7");
}

TEST_F(CKeypadTest, ClearOnAnEmptySequenceStillRepaintsTheEmptyDisplay) {
    std::string shown = "unread";
    Display().Wait(10);
    Display().Call([this] { Display().ClearPaints(); });
    Display().ClickCommandBar(IDC_CLEAR);
    ReadDisplay(shown);
    Run();

    EXPECT_EQ(shown, "");
    ASSERT_FALSE(DisplayPaints().empty());
    EXPECT_EQ(DisplayPaints().front().text, "");
}

} // namespace
