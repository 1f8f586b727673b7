// A key sequence as people write telephone numbers, from an argument, a file or standard
// input: "555-0100", "(030) 123 45 67", "1,,2".
//
// Keys are 0-9, *, #, A-D and a-d. Spaces, tabs, line breaks and - . ( ) / are skipped; a
// comma is a pause. Anything else is refused and named with where it stands: its
// position in an argument, its line and column in a file (both counted in characters).
//
// A file (standard input too) is a list of numbers: each line is one number, and a pause
// comes between one number and the next; a blank line, or one whose first character
// other than a space or tab is ';', holds none. A file may begin with a UTF-8 byte order
// mark.
//
// The sequence is read twice: once to check it and count what it holds (so nothing is
// written for a sequence that is refused, and a WAV header knows its length), and once
// to render it. A file that can be read again is read again; a pipe cannot be, so what it
// sends is kept in an unnamed temporary file in between. Memory does not grow with the
// sequence either way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

constexpr int KEY_SYMBOL_PAUSE = 16; // a symbol is a key index 0-15, or this

class CKeySequence {
public:
    CKeySequence() = default;
    ~CKeySequence();
    CKeySequence(const CKeySequence&) = delete;
    CKeySequence& operator=(const CKeySequence&) = delete;

    // The sequence is the text of an argument.
    void SetText(std::string strText);
    // The sequence is read from a file; "-" is standard input.
    void SetFile(std::string strPath);

    // Reads the sequence through, checking every character. False when a character is
    // refused or the input cannot be read: Error() says which, ErrorIsInput() tells a
    // refused character or an empty sequence (a usage error) from a failed read.
    bool Scan();
    std::uint64_t Keys() const { return m_nKeys; }
    std::uint64_t Pauses() const { return m_nPauses; }

    // Calls fnSymbol with each symbol in order, after a successful Scan, until it returns
    // false. False when fnSymbol stopped it or a second read failed or found the input
    // changed (Error() then says so).
    bool Replay(const std::function<bool(int nSymbol)>& fnSymbol);

    const std::string& Error() const { return m_strError; }
    bool ErrorIsInput() const { return m_bInputError; }

private:
    class CReader;
    bool Open();
    bool Read(const std::function<bool(int nSymbol)>& fnSymbol, bool bCheck);
    static std::string Refusal(CReader& reader, unsigned char lead);
    std::string Where(std::uint64_t nLine, std::uint64_t nColumn) const;
    std::string SourceName() const;

    std::string m_strText;
    std::string m_strPath;
    bool m_bFromFile{false};
    std::FILE* m_pFile{nullptr};
    bool m_bSeekable{false};
    std::FILE* m_pKept{nullptr}; // a pipe's bytes, between Scan and Replay
    std::uint64_t m_nKeys{0};
    std::uint64_t m_nPauses{0};
    std::string m_strError;
    bool m_bInputError{false};
};
