// The keypad in a terminal, driven by the bytes a terminal sends and read back from
// ncurses' screen.
#include "tests/platform_terminal/TerminalFixture.h"

#include <csignal>
#include <cstring>
#include <ostream>
#include <sys/ioctl.h>

using namespace KeypadCells;

namespace {

constexpr char CTRL_R = 0x12;
constexpr const char* ESCAPE = "\033";
constexpr const char* SHIFT_TAB = "\033[Z";
constexpr const char* F1 = "\033OP";
constexpr const char* DELETE = "\033[3~";
constexpr const char* BACKSPACE = "\x7f";

std::string Repeat(const std::string& text, int nTimes) {
    std::string out;
    for (int i = 0; i < nTimes; ++i)
        out += text;
    return out;
}

std::string Paste(const std::string& text) { return "\033[200~" + text + "\033[201~"; }

// A press at one cell and the release at another.
std::string Drag(int nFromCol, int nFromRow, int nToCol, int nToRow) {
    const std::string from = std::to_string(nFromCol + 1) + ";" + std::to_string(nFromRow + 1);
    const std::string to = std::to_string(nToCol + 1) + ";" + std::to_string(nToRow + 1);
    return "\033[<0;" + from + "M\033[<0;" + to + "m";
}

std::string Hover(int nCol, int nRow) {
    return "\033[<35;" + std::to_string(nCol + 1) + ";" + std::to_string(nRow + 1) + "M";
}

} // namespace

TEST_F(CTerminalTest, HangUpEndsTheKeypad) { EXPECT_EQ(RunKeypad(), IDCANCEL); }

struct INPUT_CASE {
    const char* pszName;
    std::string bytes;
    const char* pszDisplay;
};
// A case by its name in test listings, not by the bytes it holds.
void PrintTo(const INPUT_CASE& c, std::ostream* os) { *os << c.pszName; }

class CTerminalInputTest : public CTerminalTest, public ::testing::WithParamInterface<INPUT_CASE> {};

TEST_P(CTerminalInputTest, ComposesTheSequence) {
    TypeStep(GetParam().bytes);
    std::string shown = "(not read)";
    Step([&] { shown = DisplayText(); });
    RunKeypad();
    EXPECT_EQ(shown, GetParam().pszDisplay);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, CTerminalInputTest, ::testing::Values(
    INPUT_CASE{"TabMovesSpacePresses",      "\t\t ",                                    "3"},
    // Back from "1" through the command bar's five buttons to "D".
    INPUT_CASE{"ShiftTabWrapsEnterPresses", Repeat(SHIFT_TAB, 6) + "\r",                "D"},
    INPUT_CASE{"TypedCharactersPressKeys",  "5#*a0",                                    "5#*A0"},
    INPUT_CASE{"ClickOnAKey",               Click(KeyCol(2), KeyRow(2)), "9"},
    INPUT_CASE{"PressAndReleaseApart",      Drag(KeyCol(0), KeyRow(0),
                                                 KeyCol(1), KeyRow(0)), ""},
    INPUT_CASE{"ClickBesideTheKeys",        Click(KEYPAD_COL + 32, KeyRow(1)), ""},
    INPUT_CASE{"PasteDialsWhatItNames",     Paste("(030) 555-01"),                      "03055501"},
    INPUT_CASE{"PasteWithAStrangerPresses", "1" + Paste("12x"),                         "1"},
    // A terminal that does not mark pastes sends the text in one burst.
    INPUT_CASE{"BurstDialsWhatItNames",     "(030) 123 45 67",                          "0301234567"},
    INPUT_CASE{"BurstWithAStrangerPresses", "+49 30 1",                                 ""},
    INPUT_CASE{"BackspaceTakesTheLast",     std::string("12") + BACKSPACE,              "1"},
    INPUT_CASE{"DeleteClears",              std::string("12") + DELETE,                 ""},
    INPUT_CASE{"ClearButtonClears",         "12" + Click(BarCol(1), BAR_ROW), ""}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

struct SEQUENCE_CASE {
    const char* pszName;
    std::string bytes;      // what a terminal sends for one key
    const char* pszDisplay; // after "12" before it and "3" after it, typed one by one
};

class CTerminalSequenceTest : public CTerminalTest, public ::testing::WithParamInterface<SEQUENCE_CASE> {};

// No key closes the keypad or takes its number; the numeric keypad's keys are their keys.
TEST_P(CTerminalSequenceTest, KeepsTheKeypadAndItsNumber) {
    TypeEachStep("12");
    TypeStep(GetParam().bytes);
    TypeStep("3");
    std::string shown = "(not read)";
    Step([&] { shown = DisplayText(); });
    RunKeypad();
    EXPECT_EQ(shown, GetParam().pszDisplay);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(RealTerminals, CTerminalSequenceTest, ::testing::Values(
    SEQUENCE_CASE{"XtermAltDigit",          "\0335",        "123"},
    SEQUENCE_CASE{"XtermAltEscape",         "\033\033",     "123"},
    SEQUENCE_CASE{"XtermControlUp",         "\033[1;5A",    "123"},
    SEQUENCE_CASE{"XtermShiftF1",           "\033[1;2P",    "123"},
    SEQUENCE_CASE{"XtermFocusIn",           "\033[I",       "123"},
    SEQUENCE_CASE{"XtermKeypadStar",        "\033Oj",       "12*3"},
    SEQUENCE_CASE{"RxvtF13",                "\033[25~",     "123"},
    SEQUENCE_CASE{"TmuxHome",               "\033[1~",      "123"},
    SEQUENCE_CASE{"TmuxEnd",                "\033[4~",      "123"},
    SEQUENCE_CASE{"TmuxKeypadFive",         "\033Ou",       "1253"},
    SEQUENCE_CASE{"ScreenKeypadZero",       "\033Op",       "1203"},
    SEQUENCE_CASE{"XtermControlDelete",     "\033[3;5~",    "123"},
    SEQUENCE_CASE{"LinuxConsoleF5",         "\033[[E",      "123"},
    SEQUENCE_CASE{"LinuxConsoleHome",       "\033[1~",      "123"},
    SEQUENCE_CASE{"VteHome",                "\033[H",       "123"},
    SEQUENCE_CASE{"VteEnd",                 "\033OF",       "123"},
    SEQUENCE_CASE{"VteKeypadEnter",         "\033OM",       "1213"}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

// The cursor follows the focus from key to key, and the typed keys to the display's end.
TEST_F(CTerminalTest, CursorStandsOnTheFocusedKeyAndAfterTheTypedKeys) {
    std::vector<CELL_POINT> cursors;
    std::string display;
    Step([&] { cursors.push_back(Cursor()); });
    TypeStep("\t");
    Step([&] { cursors.push_back(Cursor()); });
    TypeStep("5");
    TypeStep("7");
    Step([&] {
        cursors.push_back(Cursor());
        display = Row(DISPLAY_ROW, KEYPAD_COL + 1, KEYPAD_COL + 32); // inside the frame
    });
    TypeStep("\t");
    Step([&] { cursors.push_back(Cursor()); });
    TypeStep(SHIFT_TAB);
    TypeStep(SHIFT_TAB);
    TypeStep(SHIFT_TAB);
    Step([&] { cursors.push_back(Cursor()); }); // on the command bar's last button
    RunKeypad();
    ASSERT_EQ(display.substr(display.size() - 2), "57");
    const int nAfterText = KEYPAD_COL + 1 + static_cast<int>(display.size()); // past the last character
    EXPECT_EQ(cursors, (std::vector<CELL_POINT>{{KeyCol(0), KeyRow(0)},
                                                {KeyCol(1), KeyRow(0)},
                                                {nAfterText, DISPLAY_ROW},
                                                {KeyCol(2), KeyRow(0)},
                                                {BarCol(4) - 1, BAR_ROW}})); // its label's first cell
}

class CTerminalPlainTest : public CTerminalTest {
protected:
    bool Plain() const override { return true; }
};

// Frames in ASCII, the command bar in words, whatever the terminal can draw.
TEST_F(CTerminalPlainTest, PictureIsThePlainGolden) {
    std::string screen;
    Step([&] { screen = Screen(); });
    RunKeypad();
    EXPECT_EQ(screen, Golden("keypad-plain.txt"));
}

struct WORD_CASE {
    const char* pszWord;
    int nLastCol; // the word's last letter on the screen
};

class CTerminalPlainWordTest : public CTerminalPlainTest, public ::testing::WithParamInterface<WORD_CASE> {};

// A word is its button's to its last letter, though it runs past the picture it stands
// for: a press there holds that button down, which shows on the word's first letter.
TEST_P(CTerminalPlainWordTest, WordIsItsButtons) {
    const int nFirstCol = GetParam().nLastCol + 1 - static_cast<int>(std::strlen(GetParam().pszWord));
    attr_t before = 0, held = 0;
    Step([&] { before = AttributesAt(nFirstCol, BAR_ROW); });
    TypeStep("\033[<0;" + std::to_string(GetParam().nLastCol + 1) + ";" + std::to_string(BAR_ROW + 1) + "M");
    Step([&] { held = AttributesAt(nFirstCol, BAR_ROW); });
    RunKeypad();
    EXPECT_NE(held, before) << "a press on the word's last letter left its button as it was";
}

INSTANTIATE_TEST_SUITE_P(CommandBar, CTerminalPlainWordTest,
                         ::testing::Values(WORD_CASE{"About", KEYPAD_COL + 4},
                                           WORD_CASE{"Clear", KEYPAD_COL + 11},
                                           WORD_CASE{"Slow", KEYPAD_COL + 17},
                                           WORD_CASE{"Replay", KEYPAD_COL + 24},
                                           WORD_CASE{"Fast", KEYPAD_COL + 29}),
                         [](const auto& info) { return std::string(info.param.pszWord); });

TEST_F(CTerminalTest, ReplayShowsEachKeyBracketedAsItSounds) {
    std::vector<std::string> shown;
    PassTime(); // the tone engine starts 100 ms after the keypad opens
    TypeStep("12");
    Step([&] {
        m_display.SetPresentHook([&] {
            if (shown.empty() || shown.back() != DisplayText()) shown.push_back(DisplayText());
        });
        Type(std::string(1, CTRL_R));
    });
    Step([&] { m_display.SetPresentHook(nullptr); });
    RunKeypad();
    EXPECT_EQ(shown, (std::vector<std::string>{"[1]2", "1[2]", "12"}));
    std::size_t nWrites = 0;
    for (const WAVEOUT_CALL& call : m_audio.Calls())
        nWrites += call.eCall == WAVEOUT_CALL_KIND::Write;
    EXPECT_EQ(nWrites, 2U);
}

TEST_F(CTerminalTest, AboutBoxIsTheGoldenTakesTheKeysAndEscapeCloses) {
    TypeStep(Click(BarCol(0), BAR_ROW));
    Step([] { EXPECT_EQ(Screen(), Golden("about.txt")); });
    TypeStep("5" + Click(KeyCol(0), KeyRow(3)) + ESCAPE);
    std::string shown = "(not read)";
    std::string screen;
    Step([&] {
        shown = DisplayText();
        screen = Screen();
    });
    RunKeypad();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(screen, Golden("keypad.txt"));
}

TEST_F(CTerminalTest, EscapeEndsTheKeypad) {
    TypeStep(ESCAPE);
    Step([] { ADD_FAILURE() << "the keypad was still open"; });
    EXPECT_EQ(RunKeypad(), IDCANCEL);
}

TEST_F(CTerminalTest, F1AsksForTheHelpPage) {
    TypeStep(F1);
    RunKeypad();
    ASSERT_EQ(m_process.Starts().size(), 1U);
    EXPECT_EQ(m_process.Starts()[0].strProgram.Str(), u"peghelp.exe");
    EXPECT_EQ(m_process.Starts()[0].strCommandLine.Str(), u"file:Tonquil.htm");
}

TEST_F(CTerminalTest, ToolTipShowsInTheStatusLine) {
    TypeStep(Hover(BarCol(4), BAR_ROW));
    PassTime(); // the tone engine's start
    PassTime(); // the tip's delay
    std::string status;
    Step([&] { status = Row(ROWS - 1); });
    RunKeypad();
    EXPECT_EQ(status, " Fast Replay");
}

namespace {
void Resize(int fdSlave, int nCols, int nRows) {
    winsize size{static_cast<unsigned short>(nRows), static_cast<unsigned short>(nCols), 0, 0};
    ioctl(fdSlave, TIOCSWINSZ, &size);
    // The terminal is not this process's own, so its resize signal is sent by hand.
    raise(SIGWINCH);
}
} // namespace

TEST_F(CTerminalTest, ResizeCentresAgainAndTooSmallSaysTheSizeNeeded) {
    auto Resize = [this](int nCols, int nRows) { ::Resize(m_fdSlave, nCols, nRows); };
    std::string small, large;
    Step([&] { Resize(30, 15); });
    Step([&] { small = Row(7); });
    Step([&] { Resize(100, 30); });
    Step([&] { large = Row(5); });
    Step([&] { Resize(COLS, ROWS); });
    std::string back;
    Step([&] { back = Screen(); });
    RunKeypad();
    EXPECT_EQ(small, "    Tonquil needs 35 x 19.");
    EXPECT_EQ(large.find("\u250c"), 32U) << large; // the frame's corner, ten cells further right
    EXPECT_EQ(back, Golden("keypad.txt"));
}

struct SMALL_CASE {
    const char* pszName;
    int nCols, nRows;
    const char* pszKey;
    const char* pszStatus; // the last row, where there is one below the message
};

class CTerminalTooSmallTest : public CTerminalTest, public ::testing::WithParamInterface<SMALL_CASE> {};

// However small the terminal, the ways out work, and the status line says the one that fits.
TEST_P(CTerminalTooSmallTest, TheWaysOutWork) {
    std::string status = "(not read)";
    Step([&] { Resize(m_fdSlave, GetParam().nCols, GetParam().nRows); });
    Step([&] { status = Row(GetParam().nRows - 1); });
    TypeStep(GetParam().pszKey);
    Step([] { ADD_FAILURE() << "the keypad was still open"; });
    EXPECT_EQ(RunKeypad(), IDCANCEL);
    EXPECT_EQ(status, GetParam().pszStatus);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sizes, CTerminalTooSmallTest, ::testing::Values(
    SMALL_CASE{"EscapeAt34x18",  34, 18, ESCAPE, " F1: help  Esc: close"},
    SMALL_CASE{"ControlQAt12x5", 12, 5,  "\x11", " Esc: close"},
    SMALL_CASE{"ControlWAt4x1",  4,  1,  "\x17", "Need"}),
    [](const auto& info) { return std::string(info.param.pszName); });
// clang-format on

// A mouse report in xterm's SGR form, or in its older X10 form (button, column and row
// as bytes offset by 32): a monochrome xterm's entry asks for the older one.
std::string Report(bool bSgr, bool bPress, int nCol, int nRow) {
    if (bSgr)
        return "\033[<0;" + std::to_string(nCol + 1) + ";" + std::to_string(nRow + 1) + (bPress ? "M" : "m");
    constexpr int OFFSET = 32, RELEASE = 3;
    return std::string("\033[M") + char(OFFSET + (bPress ? 0 : RELEASE)) + char(OFFSET + nCol + 1) +
           char(OFFSET + nRow + 1);
}

struct LOOK_CASE {
    const char* pszTerm;
    bool bColour; // fields by colour; in monochrome by reverse video
};
void PrintTo(const LOOK_CASE& c, std::ostream* os) { *os << "TERM=" << c.pszTerm; }

class CTerminalLookTest : public CTerminalTest, public ::testing::WithParamInterface<LOOK_CASE> {
protected:
    const char* TerminalType() const override { return GetParam().pszTerm; }
};

TEST_P(CTerminalLookTest, PictureIsTheGolden) {
    Step([] { EXPECT_EQ(Screen(), Golden("keypad.txt")); });
    RunKeypad();
}

TEST_P(CTerminalLookTest, FocusFieldAndPressedKeyStandOut) {
    const int nCaptionCol = KeyCol(1), nCaptionRow = KeyRow(1); // the key 5
    const int nCornerCol = nCaptionCol - 3, nCornerRow = nCaptionRow - 1;
    const bool bSgr = GetParam().bColour;
    bool bFieldColoured = false;
    attr_t focus = 0, field = 0, pressed = 0;
    std::string corner, released, shown;
    Step([&] {
        focus = AttributesAt(KeyCol(0), KeyRow(0)) & A_REVERSE;
        field = AttributesAt(KEYPAD_COL + 10, DISPLAY_ROW, &bFieldColoured) & A_REVERSE;
    });
    TypeStep(Report(bSgr, true, nCaptionCol, nCaptionRow));
    Step([&] {
        corner = Row(nCornerRow, nCornerCol, nCornerCol + 1);
        pressed = AttributesAt(nCornerCol, nCornerRow) & A_REVERSE;
    });
    TypeStep(Report(bSgr, false, nCaptionCol, nCaptionRow));
    Step([&] {
        released = Row(nCornerRow, nCornerCol, nCornerCol + 1);
        shown = DisplayText();
    });
    RunKeypad();
    EXPECT_TRUE(focus) << "the focused key's caption is reversed";
    EXPECT_EQ(bFieldColoured, GetParam().bColour);
    EXPECT_EQ(field != 0, !GetParam().bColour);
    EXPECT_EQ(corner, "\u250F") << "a held key's frame is heavy";
    EXPECT_TRUE(pressed) << "and the key reversed";
    EXPECT_EQ(released, "\u250C");
    EXPECT_EQ(shown, "5");
}

// A monochrome xterm reports the mouse; a VT100 has no mouse but shows the same keypad.
INSTANTIATE_TEST_SUITE_P(Terminals, CTerminalLookTest,
                         ::testing::Values(LOOK_CASE{"xterm-256color", true}, LOOK_CASE{"xterm-mono", false}),
                         [](const auto& info) {
                             return std::string(info.param.bColour ? "Colour" : "Monochrome");
                         });

class CVt100Test : public CTerminalTest {
protected:
    const char* TerminalType() const override { return "vt100"; }
};

TEST_F(CVt100Test, KeypadIsTheSamePictureAndTheKeysWork) {
    Step([] { EXPECT_EQ(Screen(), Golden("keypad.txt")); });
    TypeStep("\t 7");
    std::string shown;
    Step([&] { shown = DisplayText(); });
    RunKeypad();
    EXPECT_EQ(shown, "27");
}
