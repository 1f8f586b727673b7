#include "platform/drivers/sdl_display/Clipboard.h"

#include "platform/drivers/sdl_display/SelectionReader.h"
#include "platform/string/Utf8.h"

#include <SDL.h>
#include <X11/Xlib.h>

namespace {

// UTF-8 takes at most four bytes per code point, so this many bytes always hold the first
// nMaxUnits code units whole; a longer text is converted no further than that.
std::size_t BytesFor(std::size_t nMaxUnits) { return 4 * nMaxUnits + 4; }

std::u16string Cut(std::string_view text, std::size_t nMaxUnits) {
    std::u16string out = Utf8ToUtf16(text.substr(0, BytesFor(nMaxUnits)));
    if (out.size() > nMaxUnits) out.resize(nMaxUnits);
    return out;
}

// SDL's text (which it allocates) as at most nMaxUnits code units.
std::u16string TakeText(char* pText, std::size_t nMaxUnits) {
    if (!pText) return {};
    std::u16string out = Cut(pText, nMaxUnits);
    SDL_free(pText);
    return out;
}

const char* AtomName(SELECTION selection) {
    return selection == SELECTION::Clipboard ? "CLIPBOARD" : "PRIMARY";
}

} // namespace

std::u16string ReadSelectionText(SELECTION selection, std::size_t nMaxUnits, _XDisplay* pXDisplay,
                                 unsigned long ownWindow) {
    if (pXDisplay) {
        const Window owner =
            XGetSelectionOwner(pXDisplay, XInternAtom(pXDisplay, AtomName(selection), False));
        if (!ownWindow || owner != ownWindow)
            return Cut(ReadForeignSelection(AtomName(selection), BytesFor(nMaxUnits)), nMaxUnits);
    }
    return TakeText(selection == SELECTION::Clipboard ? SDL_GetClipboardText()
                                                      : SDL_GetPrimarySelectionText(),
                    nMaxUnits);
}

void WriteClipboardText(std::u16string_view text) {
    const std::string strText = Utf16ToUtf8(text);
    SDL_SetClipboardText(strText.c_str());
    SDL_SetPrimarySelectionText(strText.c_str());
}
