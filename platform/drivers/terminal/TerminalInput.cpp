#include "platform/drivers/terminal/TerminalInput.h"

#include <curses.h>

#include <algorithm>

namespace {

constexpr char ESC = '\033';
// Longer than any key's sequence or mouse report; a longer run is not one.
constexpr std::size_t MAX_SEQUENCE = 48;
// A terminal sends a marked paste as fast as it can; a gap this long means its end
// mark was lost.
constexpr std::uint64_t PASTE_GAP_MS = 500;
// Characters, besides white space, in one read that no person types that fast.
constexpr int BURST_CHARACTERS = 3;
constexpr int X10_OFFSET = 32;
constexpr int MOUSE_MOTION = 32;
constexpr int MOUSE_WHEEL = 64;
constexpr int MOUSE_BUTTONS = 3;
constexpr int X10_RELEASE = 3;

constexpr TERMINAL_KEY Key(std::uint32_t nCode) { return TERMINAL_KEY{TERMINAL_KEY_KIND::Key, nCode}; }
constexpr TERMINAL_KEY Char(std::uint32_t nCode) { return TERMINAL_KEY{TERMINAL_KEY_KIND::Character, nCode}; }

struct COMMON_SEQUENCE {
    const char* pszBytes;
    TERMINAL_KEY key;
};

// clang-format off
// What common terminals send whatever their entry says: xterm and VTE in either cursor
// mode, rxvt's and the VT220's editing keys, the Linux console's F1, tmux and screen
// (which pass the keypad's application mode on as xterm sends it).
const COMMON_SEQUENCE COMMON_SEQUENCES[] = {
    {"\033[A", Key(KEY_UP)},    {"\033OA", Key(KEY_UP)},
    {"\033[B", Key(KEY_DOWN)},  {"\033OB", Key(KEY_DOWN)},
    {"\033[C", Key(KEY_RIGHT)}, {"\033OC", Key(KEY_RIGHT)},
    {"\033[D", Key(KEY_LEFT)},  {"\033OD", Key(KEY_LEFT)},
    {"\033[H", Key(KEY_HOME)},  {"\033OH", Key(KEY_HOME)},  {"\033[1~", Key(KEY_HOME)}, {"\033[7~", Key(KEY_HOME)},
    {"\033[F", Key(KEY_END)},   {"\033OF", Key(KEY_END)},   {"\033[4~", Key(KEY_END)},  {"\033[8~", Key(KEY_END)},
    {"\033[5~", Key(KEY_PPAGE)}, {"\033[6~", Key(KEY_NPAGE)},
    {"\033[2~", Key(KEY_IC)},    {"\033[2;2~", Key(KEY_SIC)}, {"\033[2;5~", Key(TERMINAL_KEY_CONTROL_INSERT)},
    {"\033[3~", Key(KEY_DC)},
    {"\033[Z", Key(KEY_BTAB)},
    {"\033OP", Key(KEY_F(1))},   {"\033[11~", Key(KEY_F(1))}, {"\033[[A", Key(KEY_F(1))},
    {"\033[200~", Key(TERMINAL_KEY_PASTE_BEGIN)}, {"\033[201~", Key(TERMINAL_KEY_PASTE_END)},
    // The numeric keypad in application mode: its keys are the characters they show.
    {"\033Op", Char('0')}, {"\033Oq", Char('1')}, {"\033Or", Char('2')}, {"\033Os", Char('3')},
    {"\033Ot", Char('4')}, {"\033Ou", Char('5')}, {"\033Ov", Char('6')}, {"\033Ow", Char('7')},
    {"\033Ox", Char('8')}, {"\033Oy", Char('9')}, {"\033Oj", Char('*')}, {"\033Ok", Char('+')},
    {"\033Om", Char('-')}, {"\033On", Char('.')}, {"\033Oo", Char('/')}, {"\033OX", Char('=')},
    {"\033OM", Char('\r')},
};
// clang-format on

bool IsParameter(unsigned char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(unsigned char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

bool IsText(const TERMINAL_KEY& key) {
    return key.kind == TERMINAL_KEY_KIND::Character &&
           (key.nCode >= 0x20 || key.nCode == '\t' || key.nCode == '\r' || key.nCode == '\n') &&
           key.nCode != 0x7F;
}

bool IsWhiteSpace(std::uint32_t nCode) {
    return nCode == ' ' || nCode == '\t' || nCode == '\r' || nCode == '\n';
}

// The mouse event a report's button number stands for; nothing for the other buttons.
std::optional<TERMINAL_KEY_KIND> MouseKind(int nButton, bool bRelease) {
    if (nButton & MOUSE_WHEEL) {
        if ((nButton & MOUSE_BUTTONS) == 0) return TERMINAL_KEY_KIND::WheelUp;
        if ((nButton & MOUSE_BUTTONS) == 1) return TERMINAL_KEY_KIND::WheelDown;
        return std::nullopt;
    }
    if (nButton & MOUSE_MOTION) return TERMINAL_KEY_KIND::MouseMove;
    if ((nButton & MOUSE_BUTTONS) != 0) return std::nullopt;
    return bRelease ? TERMINAL_KEY_KIND::MouseRelease : TERMINAL_KEY_KIND::MousePress;
}

} // namespace

CTerminalInput::CTerminalInput(int nEscapeDelayMs, bool bUtf8)
    : m_nDelayMs(std::max(0, nEscapeDelayMs)), m_bUtf8(bUtf8) {
    for (const COMMON_SEQUENCE& sequence : COMMON_SEQUENCES)
        m_sequences.push_back(SEQUENCE{sequence.pszBytes, sequence.key});
}

void CTerminalInput::AddSequence(std::string_view svBytes, const TERMINAL_KEY& key) {
    // Only sequences that begin with Escape need matching; the rest are characters.
    if (svBytes.size() < 2 || svBytes.front() != ESC || svBytes.size() > MAX_SEQUENCE) return;
    std::erase_if(m_sequences, [&](const SEQUENCE& s) { return s.bytes == svBytes; });
    m_sequences.insert(m_sequences.begin(), SEQUENCE{std::string(svBytes), key});
}

void CTerminalInput::Feed(std::string_view svBytes, std::uint64_t nNowMs) {
    Expire(nNowMs);
    if (svBytes.empty()) return;
    const bool bWasHeld = !m_held.empty();
    m_held.append(svBytes);
    std::vector<TERMINAL_KEY> keys;
    std::size_t nAt = 0;
    while (nAt < m_held.size()) {
        std::size_t nLength = 1;
        TERMINAL_KEY key;
        const MATCH match = MatchAt(nAt, &nLength, &key);
        if (match == MATCH::Incomplete) break;
        if (match == MATCH::Key) keys.push_back(key);
        nAt += nLength;
    }
    m_held.erase(0, nAt);
    // A sequence still held keeps the time its first byte came.
    if (!bWasHeld || nAt > 0) m_nHeldSince = nNowMs;
    Emit(keys, nNowMs);
}

void CTerminalInput::Expire(std::uint64_t nNowMs) {
    if (!m_held.empty() && nNowMs >= m_nHeldSince + std::uint64_t(m_nDelayMs)) {
        const bool bEscape = m_held.size() == 1 && m_held.front() == ESC;
        m_held.clear();
        if (bEscape) Emit({Char(std::uint8_t(ESC))}, nNowMs);
    }
    if (m_bBurst && nNowMs >= m_nBurstSince + std::uint64_t(m_nDelayMs)) EndBurst();
    if (m_bBracketed && nNowMs >= m_nBracketedSince + PASTE_GAP_MS) {
        m_bBracketed = false;
        m_keys.push_back(Key(TERMINAL_KEY_PASTE_CANCEL));
    }
}

std::optional<TERMINAL_KEY> CTerminalInput::Next() {
    if (m_keys.empty()) return std::nullopt;
    const TERMINAL_KEY key = m_keys.front();
    m_keys.pop_front();
    return key;
}

std::uint64_t CTerminalInput::Deadline() const {
    std::uint64_t nDeadline = NO_INPUT_DEADLINE;
    if (!m_held.empty()) nDeadline = m_nHeldSince + std::uint64_t(m_nDelayMs);
    if (m_bBurst) nDeadline = std::min(nDeadline, m_nBurstSince + std::uint64_t(m_nDelayMs));
    if (m_bBracketed) nDeadline = std::min(nDeadline, m_nBracketedSince + PASTE_GAP_MS);
    return nDeadline;
}

// One read's keys: a burst of text joins or begins a paste without marks.
void CTerminalInput::Emit(const std::vector<TERMINAL_KEY>& keys, std::uint64_t nNowMs) {
    if (m_bBracketed) m_nBracketedSince = nNowMs; // it is still arriving
    const bool bText = !keys.empty() && std::all_of(keys.begin(), keys.end(), IsText);
    if (m_bBurst && !bText && !keys.empty()) EndBurst();
    if (!m_bBurst && !m_bBracketed && bText) {
        const auto nCharacters = std::count_if(
            keys.begin(), keys.end(), [](const TERMINAL_KEY& key) { return !IsWhiteSpace(key.nCode); });
        if (nCharacters >= BURST_CHARACTERS) {
            m_bBurst = true;
            m_keys.push_back(Key(TERMINAL_KEY_PASTE_BEGIN));
        }
    }
    if (m_bBurst) m_nBurstSince = nNowMs;
    for (const TERMINAL_KEY& key : keys) {
        if (key.kind == TERMINAL_KEY_KIND::Key && key.nCode == TERMINAL_KEY_PASTE_BEGIN) {
            if (m_bBracketed) continue; // a paste holds no paste
            m_bBracketed = true;
            m_nBracketedSince = nNowMs;
        } else if (key.kind == TERMINAL_KEY_KIND::Key && key.nCode == TERMINAL_KEY_PASTE_END) {
            if (!m_bBracketed) continue; // an end with no beginning
            m_bBracketed = false;
        }
        m_keys.push_back(key);
    }
}

void CTerminalInput::EndBurst() {
    m_bBurst = false;
    m_keys.push_back(Key(TERMINAL_KEY_PASTE_END));
}

CTerminalInput::MATCH CTerminalInput::MatchAt(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey) {
    if (m_held[nAt] != ESC) return MatchCharacter(nAt, pLength, pKey);
    const MATCH known = MatchKnown(nAt, pLength, pKey);
    if (known != MATCH::Drop) return known;
    return MatchEscape(nAt, pLength, pKey);
}

// A named sequence at nAt (Key), the start of one (Incomplete), or neither (Drop).
CTerminalInput::MATCH CTerminalInput::MatchKnown(std::size_t nAt, std::size_t* pLength,
                                                 TERMINAL_KEY* pKey) const {
    const std::string_view svRest = std::string_view(m_held).substr(nAt);
    bool bPrefix = false;
    for (const SEQUENCE& sequence : m_sequences) {
        if (svRest.starts_with(sequence.bytes)) {
            *pLength = sequence.bytes.size();
            *pKey = sequence.key;
            return MATCH::Key;
        }
        bPrefix = bPrefix || std::string_view(sequence.bytes).starts_with(svRest);
    }
    return bPrefix ? MATCH::Incomplete : MATCH::Drop;
}

// An escape sequence no table names: where it ends, so it is dropped whole; a mouse
// report is decoded.
CTerminalInput::MATCH CTerminalInput::MatchEscape(std::size_t nAt, std::size_t* pLength, TERMINAL_KEY* pKey) {
    const std::size_t nSize = m_held.size();
    if (nAt + 1 == nSize) return MATCH::Incomplete;
    const unsigned char cIntro = static_cast<unsigned char>(m_held[nAt + 1]);
    if (cIntro != '[' && cIntro != 'O') {
        // Alt with a key (Escape first): the key goes with it, whatever it is.
        std::size_t nKeyLength = 1;
        TERMINAL_KEY key;
        const MATCH match = MatchAt(nAt + 1, &nKeyLength, &key);
        if (match == MATCH::Incomplete) return MATCH::Incomplete;
        *pLength = 1 + nKeyLength;
        return MATCH::Drop;
    }
    if (cIntro == '[' && nAt + 2 < nSize) {
        if (m_held[nAt + 2] == '<') return MatchSgrMouse(nAt, pLength, pKey);
        if (m_held[nAt + 2] == 'M') return MatchX10Mouse(nAt, pLength, pKey);
        if (m_held[nAt + 2] == '[') { // the Linux console's function keys: one letter more
            if (nAt + 3 == nSize) return MATCH::Incomplete;
            *pLength = 4;
            return MATCH::Drop;
        }
    }
    std::size_t nEnd = nAt + 2;
    while (nEnd < nSize && IsParameter(static_cast<unsigned char>(m_held[nEnd])))
        ++nEnd;
    while (nEnd < nSize && IsIntermediate(static_cast<unsigned char>(m_held[nEnd])))
        ++nEnd;
    if (nEnd == nSize) {
        if (nEnd - nAt < MAX_SEQUENCE) return MATCH::Incomplete;
        *pLength = nEnd - nAt;
        return MATCH::Drop;
    }
    // A byte that cannot be in the sequence ends it unfinished, and is read on its own.
    *pLength = nEnd - nAt + (IsFinal(static_cast<unsigned char>(m_held[nEnd])) ? 1 : 0);
    return MATCH::Drop;
}

// ESC [ < button ; column ; row M (a press or a move) or m (a release).
CTerminalInput::MATCH CTerminalInput::MatchSgrMouse(std::size_t nAt, std::size_t* pLength,
                                                    TERMINAL_KEY* pKey) const {
    int values[3]{0, 0, 0};
    std::size_t nValue = 0, nEnd = nAt + 3;
    for (; nEnd < m_held.size(); ++nEnd) {
        const char c = m_held[nEnd];
        if (c >= '0' && c <= '9' && values[nValue] < 100000) {
            values[nValue] = values[nValue] * 10 + (c - '0');
        } else if (c == ';' && nValue < 2) {
            ++nValue;
        } else {
            break;
        }
    }
    if (nEnd == m_held.size()) {
        if (nEnd - nAt < MAX_SEQUENCE) return MATCH::Incomplete;
        *pLength = nEnd - nAt;
        return MATCH::Drop;
    }
    const char cFinal = m_held[nEnd];
    const bool bComplete = (cFinal == 'M' || cFinal == 'm') && nValue == 2;
    *pLength = nEnd - nAt + (IsFinal(static_cast<unsigned char>(cFinal)) ? 1 : 0);
    if (!bComplete || values[1] < 1 || values[2] < 1) return MATCH::Drop;
    const std::optional<TERMINAL_KEY_KIND> kind = MouseKind(values[0], cFinal == 'm');
    if (!kind) return MATCH::Drop;
    *pKey = TERMINAL_KEY{*kind, 0, values[1] - 1, values[2] - 1};
    return MATCH::Key;
}

// ESC [ M and three bytes: button, column and row, each offset by 32 (counted from 1).
CTerminalInput::MATCH CTerminalInput::MatchX10Mouse(std::size_t nAt, std::size_t* pLength,
                                                    TERMINAL_KEY* pKey) {
    constexpr std::size_t LENGTH = 6;
    if (m_held.size() - nAt < LENGTH) return MATCH::Incomplete;
    *pLength = LENGTH;
    const int nButton = static_cast<unsigned char>(m_held[nAt + 3]) - X10_OFFSET;
    const int nCol = static_cast<unsigned char>(m_held[nAt + 4]) - X10_OFFSET - 1;
    const int nRow = static_cast<unsigned char>(m_held[nAt + 5]) - X10_OFFSET - 1;
    if (nButton < 0 || nCol < 0 || nRow < 0) return MATCH::Drop;
    const bool bRelease = (nButton & (MOUSE_WHEEL | MOUSE_MOTION | MOUSE_BUTTONS)) == X10_RELEASE;
    const std::optional<TERMINAL_KEY_KIND> kind = MouseKind(bRelease ? 0 : nButton, bRelease);
    // A release names no button: it is the left one's only when that one went down.
    const bool bWasLeftDown = m_bX10LeftDown;
    if (!(nButton & (MOUSE_WHEEL | MOUSE_MOTION))) m_bX10LeftDown = !bRelease && kind.has_value();
    if (!kind || (bRelease && !bWasLeftDown)) return MATCH::Drop;
    *pKey = TERMINAL_KEY{kind.value(), 0, nCol, nRow};
    return MATCH::Key;
}

// A character, whole in UTF-8 where the terminal speaks it; a byte that begins none is
// dropped.
CTerminalInput::MATCH CTerminalInput::MatchCharacter(std::size_t nAt, std::size_t* pLength,
                                                     TERMINAL_KEY* pKey) const {
    const unsigned char c = static_cast<unsigned char>(m_held[nAt]);
    *pLength = 1;
    if (c < 0x80 || !m_bUtf8) {
        *pKey = Char(c);
        return MATCH::Key;
    }
    std::size_t nLength = 0;
    std::uint32_t nCode = 0, nMin = 0;
    if (c >= 0xC2 && c <= 0xDF)
        nLength = 2, nCode = c & 0x1F, nMin = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        nLength = 3, nCode = c & 0x0F, nMin = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        nLength = 4, nCode = c & 0x07, nMin = 0x10000;
    else
        return MATCH::Drop;
    for (std::size_t i = 1; i < nLength; ++i) {
        if (nAt + i == m_held.size()) return MATCH::Incomplete;
        const unsigned char cNext = static_cast<unsigned char>(m_held[nAt + i]);
        if ((cNext & 0xC0) != 0x80) return MATCH::Drop; // the byte is read again on its own
        nCode = (nCode << 6) | (cNext & 0x3F);
    }
    *pLength = nLength;
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode < 0xE000)) return MATCH::Drop;
    *pKey = Char(nCode);
    return MATCH::Key;
}
