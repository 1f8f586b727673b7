// Nothing but the driver writes to the terminal while the keypad is up: a line on the
// error stream shows in the status line, leaves the keypad's cells where they were, and
// reaches the terminal itself only once the terminal has been given back. Ctrl+L draws
// the whole screen again from nothing.
#include "tests/platform_terminal/TerminalFixture.h"

namespace {

constexpr const char* SAID = "tonquil: the sound server does not answer; tones are silent until it does";
constexpr const char* ESCAPE = "\033";
constexpr const char* CONTROL_L = "\x0c";
constexpr const char* LEAVE_SCREEN = "\033[?1049l";
constexpr const char* CLEAR_SCREEN = "\033[H\033[2J";
constexpr std::uint64_t MESSAGE_GONE_MS = 10000; // a few seconds, as a person reads it
constexpr const char* KEYS_HINT = " Tab: next key   Space: press   F1: help   Esc: close";

// A screen read back, split above its status line (the last).
std::size_t StatusStart(const std::string& screen) { return screen.rfind('\n', screen.size() - 2) + 1; }
std::string AboveStatus(const std::string& screen) { return screen.substr(0, StatusStart(screen)); }
std::string StatusOf(const std::string& screen) {
    return screen.substr(StatusStart(screen), screen.size() - StatusStart(screen) - 1);
}

} // namespace

TEST_F(CTerminalTest, ErrorLineShowsInTheStatusLineThenOnTheTerminalWhenItIsGivenBack) {
    const std::string said = std::string(SAID) + "\n";
    std::string before, during, afterKey, afterwards, whileUp;
    Step([&] {
        before = Screen();
        ASSERT_EQ(write(m_fdErrors, said.data(), said.size()), static_cast<ssize_t>(said.size()));
    });
    Step([&] { during = Screen(); });
    TypeStep("5");
    Step([&] {
        afterKey = Screen();
        m_clock.AdvanceTo(m_clock.NowMs() + MESSAGE_GONE_MS);
    });
    PassTime();
    Step([&] {
        afterwards = Screen();
        whileUp = Output();
    });
    TypeStep(ESCAPE);
    RunKeypad();

    EXPECT_EQ(AboveStatus(during), AboveStatus(before));
    EXPECT_EQ(StatusOf(during), " " + std::string(SAID));
    EXPECT_EQ(StatusOf(afterKey), StatusOf(during)) << "a key took the message down";
    EXPECT_EQ(StatusOf(afterwards), KEYS_HINT);
    for (const char* pszEnd : {"\n", "\r\n"})
        EXPECT_EQ(whileUp.find(SAID + std::string(pszEnd)), std::string::npos) << "written raw to the screen";

    m_display.Close();
    ASSERT_TRUE(WaitForOutput(SAID + std::string("\r\n"))) << "never written out";
    const std::string output = Output();
    EXPECT_GT(output.rfind(SAID), output.rfind(LEAVE_SCREEN)) << "written before the screen was left";
    const std::string again = "and the stream is the terminal's again\n";
    ASSERT_EQ(write(m_fdErrors, again.data(), again.size()), static_cast<ssize_t>(again.size()));
    EXPECT_TRUE(WaitForOutput(again.substr(0, again.size() - 1)));
}

TEST_F(CTerminalTest, ControlLClearsTheTerminalAndDrawsItAllAgain) {
    std::size_t nBefore = 0;
    bool bCleared = false;
    std::string screen;
    Step([&] { nBefore = Output().size(); });
    TypeStep(CONTROL_L);
    Step([&] {
        bCleared = WaitForOutput(CLEAR_SCREEN, nBefore);
        screen = Screen();
    });
    RunKeypad();
    EXPECT_TRUE(bCleared);
    EXPECT_EQ(screen, Golden("keypad.txt"));
}
