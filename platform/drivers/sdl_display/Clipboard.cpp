#include "platform/drivers/sdl_display/Clipboard.h"

#include "platform/string/Utf8.h"

#include <SDL.h>

namespace {

// UTF-8 takes at most four bytes per code point, so this many bytes always hold the first
// nMaxUnits code units whole; a longer text is converted no further than that.
std::size_t BytesFor(std::size_t nMaxUnits) { return 4 * nMaxUnits + 4; }

// SDL's text (which it allocates) as at most nMaxUnits code units.
std::u16string TakeText(char* pText, std::size_t nMaxUnits) {
    if (!pText) return {};
    std::string_view text(pText);
    std::u16string out = Utf8ToUtf16(text.substr(0, BytesFor(nMaxUnits)));
    SDL_free(pText);
    if (out.size() > nMaxUnits) out.resize(nMaxUnits);
    return out;
}

} // namespace

std::u16string ReadClipboardText(std::size_t nMaxUnits) {
    return TakeText(SDL_GetClipboardText(), nMaxUnits);
}

std::u16string ReadPrimarySelectionText(std::size_t nMaxUnits) {
    return TakeText(SDL_GetPrimarySelectionText(), nMaxUnits);
}

void WriteClipboardText(std::u16string_view text) {
    const std::string strText = Utf16ToUtf8(text);
    SDL_SetClipboardText(strText.c_str());
    SDL_SetPrimarySelectionText(strText.c_str());
}
