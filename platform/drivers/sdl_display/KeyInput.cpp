#include "platform/drivers/sdl_display/KeyInput.h"

#include "platform/base/Messages.h"
#include "platform/string/Utf8.h"

namespace {

struct KEY_MAPPING {
    SDL_Keycode nKey;
    UINT nVirtKey;
    bool bRepeats; // held down, it acts again and again
};

// clang-format off
constexpr KEY_MAPPING KEY_TABLE[] = {
    {SDLK_TAB,       VK_TAB,    false},
    {SDLK_SPACE,     VK_SPACE,  false},
    {SDLK_RETURN,    VK_RETURN, false},
    {SDLK_KP_ENTER,  VK_RETURN, false},
    {SDLK_ESCAPE,    VK_ESCAPE, false},
    {SDLK_F1,        VK_F1,     false},
    {SDLK_BACKSPACE, VK_BACK,   true},
    {SDLK_DELETE,    VK_DELETE, false},
    {SDLK_INSERT,    VK_INSERT, false},
    {SDLK_UP,        VK_UP,     true},
    {SDLK_DOWN,      VK_DOWN,   true},
    {SDLK_LEFT,      VK_LEFT,   true},
    {SDLK_RIGHT,     VK_RIGHT,  true},
    {SDLK_PAGEUP,    VK_PRIOR,  true},
    {SDLK_PAGEDOWN,  VK_NEXT,   true},
    {SDLK_HOME,      VK_HOME,   false},
    {SDLK_END,       VK_END,    false},
};
// clang-format on

// A letter key as its capital's code: by the letter the layout puts on it when that is
// a Latin one, else by its place (on a Cyrillic layout Ctrl+R is the key where R is on
// a US keyboard, as desktop programs take it). 0 for a key that is no letter.
UINT LetterKey(const SDL_Keysym& keysym) {
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return UINT('A' + (keysym.sym - SDLK_a));
    if (keysym.sym < 0x80 || keysym.scancode < SDL_SCANCODE_A || keysym.scancode > SDL_SCANCODE_Z) return 0;
    return UINT('A' + (keysym.scancode - SDL_SCANCODE_A));
}

UINT VirtualKey(const SDL_Keysym& keysym, bool bRepeat) {
    for (const KEY_MAPPING& mapping : KEY_TABLE)
        if (mapping.nKey == keysym.sym) return bRepeat && !mapping.bRepeats ? 0 : mapping.nVirtKey;
    return bRepeat ? 0 : LetterKey(keysym);
}

// The numeric keypad's digit, for a keypad key that types no text of its own (Num Lock
// off): a keypad is for dialing here, never for moving about. 0 for any other key.
char16_t KeypadDigit(SDL_Keycode nKey) {
    if (nKey == SDLK_KP_0) return u'0';
    if (nKey >= SDLK_KP_1 && nKey <= SDLK_KP_9) return char16_t(u'1' + (nKey - SDLK_KP_1));
    return 0;
}

// Whether the event SDL queued next is the text this very key typed: SDL queues a key's
// text right behind its key event.
bool TextFollows() {
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_TEXTINPUT;
}

} // namespace

std::optional<INPUT_EVENT> KeyDownEvent(const SDL_KeyboardEvent& event) {
    INPUT_EVENT input{INPUT_KIND::KeyDown, event.windowID};
    if (const char16_t digit = KeypadDigit(event.keysym.sym); digit && !TextFollows()) {
        input.kind = INPUT_KIND::Text;
        input.text = std::u16string(1, digit);
        return input;
    }
    input.nVirtKey = VirtualKey(event.keysym, event.repeat != 0);
    if (!input.nVirtKey) return std::nullopt;
    input.bShift = (event.keysym.mod & KMOD_SHIFT) != 0;
    input.bControl = (event.keysym.mod & KMOD_CTRL) != 0;
    input.bAlt = (event.keysym.mod & KMOD_ALT) != 0;
    return input;
}

std::optional<INPUT_EVENT> TextEvent(const SDL_TextInputEvent& event) {
    INPUT_EVENT input{INPUT_KIND::Text, event.windowID};
    input.text = Utf8ToUtf16(event.text);
    if (input.text.empty()) return std::nullopt;
    return input;
}
