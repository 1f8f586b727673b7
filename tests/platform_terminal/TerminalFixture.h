// The keypad in a terminal, under test: the whole modal dialog on the terminal driver,
// over a pseudo-terminal of 80 x 24, under the virtual clock, with the recording audio
// fake and process start.
//
// A test lists steps; each runs when the driver finds nothing to read, so one step's
// bytes have been handled before the next runs; PassTime lets the virtual clock run to
// the next timer. A step may type into the terminal
// (Type: the bytes a terminal sends for keys, pastes and SGR mouse reports) and read the
// screen back from ncurses (Screen), or wait for bytes the program sent the terminal
// (WaitForOutput). The program's error stream is a descriptor of its own on the same
// terminal (m_fdErrors). When the steps run out, the terminal hangs up, which closes the
// dialogs.
#pragma once

#include "dialer/TonquilDialog.h"
#include "platform/drivers/fake_audio/FakeWaveOut.h"
#include "platform/drivers/recording_process/RecordingProcessDriver.h"
#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <curses.h>
#include <deque>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Where the keypad lies on an 80 x 24 terminal, and the bytes of a click.
namespace KeypadCells {
constexpr int KEYPAD_COL = 23; // the dialog's first cell
constexpr int KEYPAD_ROW = 3;
constexpr int DISPLAY_ROW = KEYPAD_ROW + 3;
constexpr int BAR_ROW = KEYPAD_ROW + 1;
// A key's caption, by its column and row on the keypad.
constexpr int KeyCol(int nColumn) { return KEYPAD_COL + 4 + 8 * nColumn; }
constexpr int KeyRow(int nRow) { return KEYPAD_ROW + 6 + 3 * nRow; }
// A command-bar button's label: about 0, clear 1, slow 2, normal 3, fast 4.
constexpr int BarCol(int nButton) {
    constexpr int LABEL_COLS[] = {2, 8, 15, 20, 25};
    return KEYPAD_COL + LABEL_COLS[nButton];
}
// An SGR mouse press and release at screen cell (nCol, nRow), counted from 0.
inline std::string Click(int nCol, int nRow) {
    const std::string at = std::to_string(nCol + 1) + ";" + std::to_string(nRow + 1);
    return "\033[<0;" + at + "M\033[<0;" + at + "m";
}
} // namespace KeypadCells

class CTerminalTest : public ::testing::Test {
protected:
    static constexpr int COLS = 80;
    static constexpr int ROWS = 24;
    // How long a step waits for its bytes to reach the program's side of the terminal.
    static constexpr int ARRIVAL_TIMEOUT_MS = 5000;
    static constexpr int OUTPUT_POLL_MS = 5;
    static constexpr int ESCAPE_DELAY_MS = 25; // virtual time: no test waits for it

    void SetUp() override {
        // Box drawing and the triangles as UTF-8, the mouse in SGR reports.
        setenv("TERM", TerminalType(), 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        winsize size{ROWS, COLS, 0, 0};
        ASSERT_EQ(openpty(&m_fdMaster, &m_fdSlave, nullptr, nullptr, &size), 0);
        ASSERT_EQ(pipe(m_stopPipe), 0);
        m_reader = std::thread([this] { ReadOutput(); });
        m_fdErrors = dup(m_fdSlave);
        ASSERT_GE(m_fdErrors, 0);
        ASSERT_TRUE(
            m_display.Open(m_fdSlave, m_fdSlave, TERMINAL_OPTIONS{ESCAPE_DELAY_MS, m_fdErrors, Plain()}));
        m_display.SetIdleHook([this] { return NextStep(); });
    }

    void TearDown() override {
        m_display.Close();
        HangUp();
        close(m_fdErrors);
        close(m_fdSlave);
        close(m_stopPipe[0]);
        close(m_stopPipe[1]);
    }

    virtual const char* TerminalType() const { return "xterm-256color"; }
    virtual bool Plain() const { return false; }

    // Where ncurses left the terminal's cursor after the last screen (read before Row,
    // which moves it).
    static CELL_POINT Cursor() { return CELL_POINT{getcurx(stdscr), getcury(stdscr)}; }

    void Step(std::function<void()> fn) {
        m_steps.push_back([fn = std::move(fn)] {
            fn();
            return true;
        });
    }
    // Time passes up to the next timer (the tone engine's start, a tool tip's delay).
    void PassTime() {
        m_steps.push_back([] { return false; });
    }

    // The bytes a terminal sends, as one write; the step ends when they have all
    // arrived, so the program reads them together as a terminal's one burst.
    void Type(const std::string& bytes) {
        ASSERT_EQ(write(m_fdMaster, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        for (int nWaited = 0;; nWaited += OUTPUT_POLL_MS) {
            int nUnread = 0;
            ASSERT_EQ(ioctl(m_fdSlave, FIONREAD, &nUnread), 0);
            if (nUnread >= static_cast<int>(bytes.size())) return;
            ASSERT_LT(nWaited, ARRIVAL_TIMEOUT_MS) << "the typed bytes never arrived";
            poll(nullptr, 0, OUTPUT_POLL_MS);
        }
    }
    // Bytes typed one by one, each read on its own, as a person types them.
    void TypeEachStep(const std::string& bytes) {
        for (char c : bytes)
            TypeStep(std::string(1, c));
    }
    void TypeStep(const std::string& bytes) {
        Step([this, bytes] { Type(bytes); });
    }

    // Everything the program has sent the terminal so far.
    std::string Output() {
        std::lock_guard<std::mutex> lock(m_outputMutex);
        return m_output;
    }
    // Waits until the output from byte nFrom on holds text; true if it came in time.
    bool WaitForOutput(const std::string& text, std::size_t nFrom = 0) {
        for (int nWaited = 0; nWaited < ARRIVAL_TIMEOUT_MS; nWaited += OUTPUT_POLL_MS) {
            if (Output().find(text, nFrom) != std::string::npos) return true;
            poll(nullptr, 0, OUTPUT_POLL_MS);
        }
        return false;
    }

    // The screen as ncurses holds it, one line per row, trailing spaces cut.
    static std::string Screen() {
        std::string text;
        for (int nRow = 0; nRow < LINES; ++nRow)
            text += Row(nRow) + "\n";
        return text;
    }
    static std::string Row(int nRow, int nFirstCol = 0, int nEndCol = COLS) {
        std::string line;
        for (int nCol = nFirstCol; nCol < nEndCol; ++nCol) {
            cchar_t cell;
            wchar_t wch[CCHARW_MAX + 1]{};
            attr_t attrs = 0;
            short nPair = 0;
            if (mvwin_wch(stdscr, nRow, nCol, &cell) == ERR) break;
            getcchar(&cell, wch, &attrs, &nPair, nullptr);
            AppendUtf8(line, wch[0] ? static_cast<char32_t>(wch[0]) : U' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    }
    // The attributes of one cell, and whether it has a colour pair of its own.
    static attr_t AttributesAt(int nCol, int nRow, bool* pColoured = nullptr) {
        cchar_t cell;
        wchar_t wch[CCHARW_MAX + 1]{};
        attr_t attrs = 0;
        short nPair = 0;
        int nExtendedPair = 0;
        mvwin_wch(stdscr, nRow, nCol, &cell);
        getcchar(&cell, wch, &attrs, &nPair, &nExtendedPair);
        if (pColoured) *pColoured = nExtendedPair != 0;
        return attrs;
    }

    // What the keypad's display shows.
    static std::string DisplayText() {
        std::string text =
            Row(KeypadCells::DISPLAY_ROW, KeypadCells::KEYPAD_COL + 1, KeypadCells::KEYPAD_COL + 32);
        return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    }

    static std::string Golden(const std::string& name) {
        std::ifstream file(std::string(TONQUIL_SOURCE_DIR) + "/tests/platform_terminal/golden/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Runs the keypad until it closes; its result.
    INT_PTR RunKeypad() {
        CTonquilDialog dialog;
        return dialog.DoModal();
    }

    CVirtualClock m_clock;
    CScopedClock m_clockScope{m_clock};
    CFakeWaveOut m_audio;
    CScopedWaveOutDriver m_audioScope{m_audio};
    CRecordingProcessDriver m_process;
    CScopedProcessDriver m_processScope{m_process};
    CTerminalDisplay m_display;
    CScopedDisplayDriver m_displayScope{m_display};
    int m_fdSlave{-1};  // the program's side of the terminal
    int m_fdErrors{-1}; // its error stream, on the same terminal

private:
    static void AppendUtf8(std::string& out, char32_t ch) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else if (ch < 0x10000) {
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (ch >> 18));
            out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    bool NextStep() {
        if (m_steps.empty()) {
            HangUp();
            return false;
        }
        std::function<bool()> step = std::move(m_steps.front());
        m_steps.pop_front();
        return step();
    }

    // The terminal's other end goes away, as when a terminal window is closed.
    void HangUp() {
        if (m_fdMaster < 0) return;
        if (write(m_stopPipe[1], "x", 1) != 1) ADD_FAILURE() << "cannot stop the reader";
        m_reader.join();
        close(m_fdMaster);
        m_fdMaster = -1;
    }

    // The program's output is read as it comes, so the terminal never fills up.
    void ReadOutput() {
        char buffer[4096];
        for (;;) {
            pollfd fds[2]{{m_fdMaster, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents) return;
            const ssize_t n = read(m_fdMaster, buffer, sizeof buffer);
            if (n <= 0) return;
            std::lock_guard<std::mutex> lock(m_outputMutex);
            m_output.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int m_fdMaster{-1};
    int m_stopPipe[2]{-1, -1};
    std::thread m_reader;
    std::mutex m_outputMutex;
    std::string m_output;
    std::deque<std::function<bool()>> m_steps;
};
