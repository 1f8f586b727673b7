// The desktop's clipboard through SDL, as UTF-16 text.
//
// On X11 the program that copied owns the clipboard and answers every other program's
// requests for it from its event loop, so a copy lasts while the keypad runs. A requestor
// whose window is gone before the answer reaches it costs only that answer: the display
// driver's X error handler drops the error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// At most nMaxUnits code units of the clipboard's text; empty when it holds none.
std::u16string ReadClipboardText(std::size_t nMaxUnits);
// Makes the program the owner of the clipboard and, on X11, of the primary selection too.
void WriteClipboardText(std::u16string_view text);
// At most nMaxUnits code units of the primary selection's text.
std::u16string ReadPrimarySelectionText(std::size_t nMaxUnits);
