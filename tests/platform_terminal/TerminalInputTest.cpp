// The terminal's bytes as keys: reads at given moments, the keys that come of them.
#include "platform/drivers/terminal/TerminalInput.h"

#include <gtest/gtest.h>

#include <curses.h>

#include <string>
#include <vector>

namespace {

// The times in the table are chosen around this delay: reads 5 or 10 ms apart still join into one
// sequence or burst, while a gap of 30 ms or more lets the delay run out first. Change it and
// those times have to move with it.
constexpr int DELAY_MS = 25;

struct READ {
    // Counted from the start of the case, not from the read before: 0, 40, 80 is three reads 40 ms
    // apart.
    std::uint64_t nAtMs;
    // Mind the escapes in the table: an octal one ends after three digits, so "\0335" is Escape
    // and then 5, but a hex one runs on, which is why "\xc3" "5" is written as two literals.
    std::string bytes;
};

struct DECODE_CASE {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits and underscores.
    const char* pszName;
    std::vector<READ> reads;
    // Words are parted by one space and a typed space is a word too, so 2, space, 3 reads as "2
    // 3" with three spaces.
    std::string keys; // as Describe writes them
};

// One word per key: a character as itself, a key by its code, the mouse by its place.
std::string Describe(const TERMINAL_KEY& key) {
    switch (key.kind) {
    case TERMINAL_KEY_KIND::Character:
        if (key.nCode == 0x1B) return "Esc ";
        if (key.nCode == '\r') return "Enter ";
        // The code is written in decimal, not the usual hex: the bytes C3 A9 make 0xE9, which
        // shows as U+233.
        return key.nCode < 0x80 ? std::string(1, char(key.nCode)) + " "
                                : "U+" + std::to_string(key.nCode) + " ";
    case TERMINAL_KEY_KIND::Key:
        switch (key.nCode) {
        // The paste marks arrive as keys around the pasted characters, so a whole paste reads as
        // "[paste 1 2 3 paste]", and one that is never ended closes with "cancel]" instead.
        case TERMINAL_KEY_PASTE_BEGIN:
            return "[paste ";
        case TERMINAL_KEY_PASTE_END:
            return "paste] ";
        case TERMINAL_KEY_PASTE_CANCEL:
            return "cancel] ";
        case KEY_F(1):
            return "F1 ";
        case KEY_UP:
            return "Up ";
        case KEY_HOME:
            return "Home ";
        case KEY_BTAB:
            return "BackTab ";
        default:
            return "Key" + std::to_string(key.nCode) + " ";
        }
    case TERMINAL_KEY_KIND::MousePress:
        // Cells count from 0 but the terminal's reports count from 1, so "\033[<0;10;3M" becomes
        // press9,2.
        return "press" + std::to_string(key.nCol) + "," + std::to_string(key.nRow) + " ";
    case TERMINAL_KEY_KIND::MouseRelease:
        return "release" + std::to_string(key.nCol) + "," + std::to_string(key.nRow) + " ";
    case TERMINAL_KEY_KIND::MouseMove:
        // Moves and wheel turns leave out the cell, so a case can check that one came but not
        // where.
        return "move ";
    case TERMINAL_KEY_KIND::WheelUp:
        return "wheelup ";
    case TERMINAL_KEY_KIND::WheelDown:
        return "wheeldown ";
    }
    return "? ";
}

// Every key the reads make, with time run on past every deadline at the end.
std::string Decode(const std::vector<READ>& reads) {
    // A new decoder for each case, so no half-read sequence or open burst carries over from
    // another.
    CTerminalInput input(DELAY_MS);
    std::string keys;
    auto Take = [&] {
        // One read may make several keys or none, so the queue is emptied after each: the click
        // and wheel case gets three keys from a single read.
        while (std::optional<TERMINAL_KEY> key = input.Next())
            keys += Describe(*key);
    };
    for (const READ& read : reads) {
        // Expire is not called between reads, so Feed has to settle whatever ran out before nAtMs:
        // Escape at 0 and "5" at 30 must give "Esc 5", not a dropped Alt+5.
        input.Feed(read.bytes, read.nAtMs);
        Take();
    }
    // Jumps from one deadline to the next without real waiting. The loop ends only when no
    // deadline is left, so Expire, called at exactly the deadline, must count it as reached and
    // clear it.
    for (std::uint64_t nDeadline = input.Deadline(); nDeadline != NO_INPUT_DEADLINE;
         nDeadline = input.Deadline()) {
        input.Expire(nDeadline);
        Take();
    }
    // Cuts the space after the last word. Cases whose input is dropped entirely give an empty
    // string, on which pop_back would be undefined.
    if (!keys.empty()) keys.pop_back();
    return keys;
}

class CTerminalInputDecodeTest : public ::testing::TestWithParam<DECODE_CASE> {};

TEST_P(CTerminalInputDecodeTest, MakesTheKeys) { EXPECT_EQ(Decode(GetParam().reads), GetParam().keys); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reads, CTerminalInputDecodeTest, ::testing::Values(
    DECODE_CASE{"LoneEscapeAfterTheDelay",      {{0, "\033"}},                              "Esc"},
    DECODE_CASE{"EscapeThenAKeyLater",          {{0, "\033"}, {30, "5"}},                   "Esc 5"},
    DECODE_CASE{"SequenceSplitWithinTheDelay",  {{0, "\033["}, {10, "A"}},                  "Up"},
    DECODE_CASE{"SequenceSplitPastTheDelay",    {{0, "\033["}, {30, "A"}},                  "A"},
    DECODE_CASE{"AltDigitIsDropped",            {{0, "\0335"}, {100, "6"}},                 "6"},
    DECODE_CASE{"AltEscapeIsDropped",           {{0, "\033\033"}, {100, "6"}},              "6"},
    DECODE_CASE{"UnknownSequencesAreDropped",   {{0, "\033[25~"}, {40, "\033[1;5A"},
                                                 {80, "\033[I"}, {120, "\033[?1;2c"}},      ""},
    DECODE_CASE{"KeypadInApplicationMode",      {{0, "\033Ou"}, {40, "\033Oj"}, {80, "\033OM"}}, "5 * Enter"},
    DECODE_CASE{"LinuxConsoleF1AndF5",          {{0, "\033[[A"}, {40, "\033[[E"}},          "F1"},
    DECODE_CASE{"HomeAsTmuxAndXtermSendIt",     {{0, "\033[1~"}, {40, "\033[H"}, {80, "\033OH"}}, "Home Home Home"},
    DECODE_CASE{"CutShortMouseThenKeys",        {{0, "\033[<0;10"}, {30, "5"}, {60, "\r"}}, "5 Enter"},
    DECODE_CASE{"MouseReportInPieces",          {{0, "\033[<0;10"}, {5, ";3M"}},            "press9,2"},
    DECODE_CASE{"SgrClickAndWheel",             {{0, "\033[<0;1;2M\033[<0;1;2m\033[<65;1;1M"}},
                                                                                            "press0,1 release0,1 wheeldown"},
    DECODE_CASE{"X10ClickRightReleaseDropped",  {{0, "\033[M !!\033[M#!!"}, {40, "\033[M\"!!\033[M#!!"}},
                                                                                            "press0,0 release0,0"},
    DECODE_CASE{"CutShortX10ThenKeys",          {{0, "\033[M "}, {30, "12"}},               "1 2"},
    DECODE_CASE{"Utf8SplitAcrossReads",         {{0, "\xc3"}, {5, "\xa9"}},                 "U+233"},
    DECODE_CASE{"InvalidUtf8IsDropped",         {{0, "\xff"}, {40, "\xc3" "5"}},            "5"},
    DECODE_CASE{"BurstIsAPaste",                {{0, "(030) 123"}},                         "[paste ( 0 3 0 )   1 2 3 paste]"},
    DECODE_CASE{"BurstGoesOnOverReads",         {{0, "+4930"}, {10, " 1"}},                 "[paste + 4 9 3 0   1 paste]"},
    DECODE_CASE{"BurstEndsAtAKey",              {{0, "123"}, {10, "\033[A"}},               "[paste 1 2 3 paste] Up"},
    DECODE_CASE{"KeysOneByOneAreKeys",          {{0, "1"}, {40, "2"}, {80, " "}, {120, "3"}}, "1 2   3"},
    DECODE_CASE{"FewCharactersAreKeys",         {{0, "\t 7"}},                              "\t   7"},
    DECODE_CASE{"BracketedPaste",               {{0, "\033[200~1 2"}, {10, "3\033[201~"}},  "[paste 1   2 3 paste]"},
    DECODE_CASE{"BracketedPasteNeverEnded",     {{0, "\033[200~12"}, {1000, "3"}},          "[paste 1 2 cancel] 3"},
    DECODE_CASE{"PasteEndWithoutBeginning",     {{0, "\033[201~5"}},                        "5"}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

TEST(CTerminalInputSequenceTest, TheTerminalsOwnSequenceComesFirst) {
    CTerminalInput input(DELAY_MS);
    // Many terminals send these bytes for F1, so BackTab can only come from the sequence added
    // here.
    input.AddSequence("\033[11~", TERMINAL_KEY{TERMINAL_KEY_KIND::Key, KEY_BTAB});
    input.Feed("\033[11~", 0);
    const std::optional<TERMINAL_KEY> key = input.Next();
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(key);
    EXPECT_EQ(Describe(*key), "BackTab ");
}

} // namespace
