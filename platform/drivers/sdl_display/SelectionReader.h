// Reading another program's X11 selection (the clipboard, the primary selection) as
// text, on a short connection of the driver's own.
//
// SDL 2.26 reads a selection whole, and not at all when its owner sends it in pieces
// (INCR, which owners use for large texts: xclip from about 2 MB): such a clipboard read
// as empty. This reader asks for UTF8_STRING and takes at most the bytes it is asked for,
// from one property or from as many pieces as that takes, then lets the rest go. A
// selection the program itself holds is SDL's to answer, so it is not read this way
// (the main thread would wait for its own answer).
#pragma once

#include <cstddef>
#include <string>

// At most nMaxBytes bytes of the text of selection (an atom name, "CLIPBOARD") on the
// display DISPLAY names; empty when nobody holds it, it holds no text, or its owner does
// not answer within SELECTION_TIMEOUT_MS.
std::string ReadForeignSelection(const char* pszSelection, std::size_t nMaxBytes);

constexpr int SELECTION_TIMEOUT_MS = 1000;
