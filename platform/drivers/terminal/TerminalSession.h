// One ncurses session on a terminal: opening and closing it, what the terminal can
// show, putting a screen of cells on it, and its input as decoded keys and mouse events.
//
// ncurses does the terminal's part: terminfo, the alternate screen, mouse reporting
// (xterm's SGR form where the terminal's entry says so) and colour. Input is read here
// and decoded by CTerminalInput (TerminalInput.h) with the key sequences of the
// terminal's entry, on the process's clock.
// The session never polls: Wait blocks in ppoll(2) on the terminal, the resize pipe and
// the error stream's pipe until input, a resize, a message, the terminal's hang-up or the
// timeout. While the session is open nothing but ncurses writes to the terminal: the
// program's error stream, when it is the same terminal, is read by the session instead
// (ErrorStream.h) and written out when the terminal is given back.
#pragma once

#include "platform/drivers/terminal/CellGrid.h"
#include "platform/drivers/terminal/TerminalCaps.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TERMINAL_KEY_KIND {
    Character,    // nCode is a character
    Key,          // nCode is one of ncurses' KEY_ codes
    MousePress,   // the left button went down at (nCol, nRow)
    MouseRelease, // and came up
    MouseMove,    // the pointer moved, no button held or with it held
    WheelUp,      // the wheel turned, at (nCol, nRow)
    WheelDown,
};

// Key codes of the session's own, beyond ncurses' KEY_ codes, for what terminfo names
// but ncurses has no code for: Ctrl+Insert, and the two ends of a paste (marked by the
// terminal, or text that came in one burst); a paste whose end never came is cancelled.
constexpr std::uint32_t TERMINAL_KEY_CONTROL_INSERT = 01001;
constexpr std::uint32_t TERMINAL_KEY_PASTE_BEGIN = 01002;
constexpr std::uint32_t TERMINAL_KEY_PASTE_END = 01003;
constexpr std::uint32_t TERMINAL_KEY_PASTE_CANCEL = 01004;

struct TERMINAL_KEY {
    TERMINAL_KEY_KIND kind{TERMINAL_KEY_KIND::Character};
    std::uint32_t nCode{0};
    int nCol{0}, nRow{0};
};

enum class TERMINAL_WAIT { Input, Resize, Message, Timeout, HangUp };

struct TERMINAL_OPTIONS {
    // How long an Escape waits for the rest of a key's sequence.
    int nEscapeDelayMs{25};
    // The program's error stream, kept off the terminal while the session is open.
    int fdErrors{2};
    // Frames in ASCII and pictures in words, the cursor shown: a screen for speech and
    // braille, whatever the terminal could draw.
    bool bPlain{false};
};

class CTerminalSession {
public:
    CTerminalSession();
    ~CTerminalSession(); // closes the session if it is open
    CTerminalSession(const CTerminalSession&) = delete;
    CTerminalSession& operator=(const CTerminalSession&) = delete;

    // Starts ncurses on the terminal at fdIn and fdOut (not owned). False, with the
    // terminal untouched, when it cannot be.
    bool Open(int fdIn, int fdOut, const TERMINAL_OPTIONS& options = {});
    // Puts the terminal back as it was: modes, cursor, mouse reporting, screen.
    void Close();
    bool IsOpen() const;

    TERMINAL_CAPS Caps() const;
    int Cols() const;
    int Rows() const;

    // Shows screen (cut to the terminal's size) and refreshes the terminal at once,
    // leaving the terminal's cursor at cursor (the first cell when there is none).
    void Show(const CCellGrid& screen, std::optional<CELL_POINT> cursor = std::nullopt);
    // Puts UTF-8 text on the terminal's clipboard where its terminfo entry says how
    // (the Ms capability: xterm's and tmux's selection escape); false where it cannot.
    bool SetClipboard(std::string_view svUtf8);

    // The next key or mouse event the terminal has sent, without waiting.
    std::optional<TERMINAL_KEY> ReadKey();
    // Blocks until the terminal has input, it is resized or hangs up, or nTimeoutMs
    // pass (-1: no timeout); Timeout also when a signal cut the wait short.
    TERMINAL_WAIT Wait(int nTimeoutMs);
    // True while a sequence cut short or a paste is held for its rest.
    bool IsHoldingInput() const;
    // Waits as Wait does up to nWakeMs on the clock (UINT64_MAX: no limit), or sooner
    // when held input must be resolved. On the virtual clock nothing blocks: with
    // nothing to read, time moves to the wake.
    TERMINAL_WAIT WaitUntil(std::uint64_t nWakeMs);
    // Takes the terminal's new size if it was resized since the last look; true if so.
    bool TakeNewSize();
    // The next Show clears the terminal and draws every cell again, whatever stray
    // output did to it.
    void Repaint();
    // The lines written to the error stream since the last call, oldest first (UTF-8).
    std::vector<std::string> TakeMessages();

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
