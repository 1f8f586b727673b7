// The bytes a terminal sends, as keys, mouse events and pastes.
//
// Each read from the terminal is fed in whole, with the clock's time it was read at.
// What it holds is decoded: UTF-8 characters; escape sequences the terminal's entry or
// the table of common terminals names (xterm, VTE, tmux, screen, rxvt, the Linux
// console: cursor and editing keys, F1, the numeric keypad in application mode, the
// marks of a bracketed paste); mouse reports in xterm's SGR and X10 forms. Any other
// well-formed sequence, and a key typed with Alt (Escape then the key), is dropped.
//
// An Escape may begin a sequence whose rest is still on its way, so a sequence cut off
// at the end of a read is held for the escape delay: what completes it in time makes
// it whole; when the delay passes, a lone Escape is the Escape key and anything else
// is dropped, and the bytes after it are keys again. A bracketed paste that stops
// arriving is dropped the same way, after a longer gap.
//
// A read of several characters and nothing else (text that came faster than a person
// types: a paste in a terminal that does not mark pastes) is a paste too, ended by a
// read that is not text or by the escape delay passing without more. Keys typed one by
// one come one to a read and keep their meaning.
//
// Time comes only from the caller, so the decoding is the same for the same reads at
// the same moments, whatever the machine's clock does.
#pragma once

#include "platform/drivers/terminal/TerminalSession.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::uint64_t NO_INPUT_DEADLINE = UINT64_MAX;

class CTerminalInput {
public:
    // How long a sequence cut short, or a paste without marks, waits for its rest.
    explicit CTerminalInput(int nEscapeDelayMs = 25, bool bUtf8 = true);

    // A sequence the terminal's entry names for a key; it takes precedence over the
    // common terminals' table.
    void AddSequence(std::string_view svBytes, const TERMINAL_KEY& key);

    // One read's bytes, read at nNowMs.
    void Feed(std::string_view svBytes, std::uint64_t nNowMs);
    // Resolves what is held once its time has passed at nNowMs.
    void Expire(std::uint64_t nNowMs);
    // The next decoded key, oldest first.
    std::optional<TERMINAL_KEY> Next();
    // When what is held must be resolved (Expire), or NO_INPUT_DEADLINE.
    std::uint64_t Deadline() const;

private:
    enum class MATCH { Key, Drop, Incomplete };
    struct SEQUENCE {
        std::string bytes;
        TERMINAL_KEY key;
    };
    MATCH MatchAt(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey);
    MATCH MatchKnown(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey) const;
    MATCH MatchEscape(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey);
    MATCH MatchCharacter(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey) const;
    MATCH MatchSgrMouse(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey) const;
    MATCH MatchX10Mouse(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey);
    void Emit(const std::vector<TERMINAL_KEY>& keys, std::uint64_t nNowMs);
    void EndBurst();

    int m_nDelayMs;
    bool m_bUtf8;
    std::vector<SEQUENCE> m_sequences;
    std::string m_held; // the start of a sequence still arriving
    std::uint64_t m_nHeldSince{0};
    bool m_bBracketed{false}; // inside a paste the terminal marks
    std::uint64_t m_nBracketedSince{0};
    bool m_bBurst{false}; // inside a paste the terminal does not mark
    std::uint64_t m_nBurstSince{0};
    bool m_bX10LeftDown{false}; // X10 reports a release without its button
    std::deque<TERMINAL_KEY> m_keys;
};
