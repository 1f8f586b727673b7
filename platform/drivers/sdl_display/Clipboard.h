// The desktop's clipboard and, on X11, its primary selection, as UTF-16 text.
//
// On X11 the program that copied owns the clipboard and answers every other program's
// requests for it from its event loop, so a copy lasts while the keypad runs (and after,
// with a clipboard manager: ClipboardHandOff.h). A requestor whose window is gone before
// the answer reaches it costs only that answer: the display driver's X error handler
// drops the error. Another program's selection is read by SelectionReader.h, which takes
// no more of it than is asked for, however it is sent; the program's own is SDL's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct _XDisplay;

enum class SELECTION { Clipboard, Primary };

// At most nMaxUnits code units of the selection's text; empty when it holds none. On
// X11, pXDisplay is SDL's connection and ownWindow the window through which SDL holds
// what the program copied (0 when it copied nothing).
std::u16string ReadSelectionText(SELECTION selection, std::size_t nMaxUnits, _XDisplay* pXDisplay,
                                 unsigned long ownWindow);
// Makes the program the owner of the clipboard and, on X11, of the primary selection too.
void WriteClipboardText(std::u16string_view text);
