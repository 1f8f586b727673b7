/*
 * Turns an SDL keyboard event into the X-style key record that the accessibility bridge takes. The
 * event gives press or release, time and modifiers directly; the SDL key code is then translated
 * to a keysym and a text, first through a table of named keys and then by arithmetic over the runs
 * where both numberings are consecutive. The hardware code comes last, because it is looked up
 * from the keysym.
 */
#include "platform/drivers/sdl_display/AccessKeys.h"

#include <X11/Xlib.h>

namespace {

// One key whose SDL code and X keysym have no common offset; pszName is the keysym's X name, hence
// "Prior" and "Next" for the paging keys.
struct KEY_NAME {
    SDL_Keycode nKey;
    UINT nKeySym;
    const char* pszName;
};

// clang-format off
constexpr KEY_NAME KEY_NAMES[] = {
    {SDLK_TAB,       0xff09, "Tab"},       {SDLK_RETURN,    0xff0d, "Return"},
    {SDLK_KP_ENTER,  0xff8d, "KP_Enter"},  {SDLK_ESCAPE,    0xff1b, "Escape"},
    {SDLK_BACKSPACE, 0xff08, "BackSpace"}, {SDLK_DELETE,    0xffff, "Delete"},
    {SDLK_INSERT,    0xff63, "Insert"},    {SDLK_HOME,      0xff50, "Home"},
    {SDLK_END,       0xff57, "End"},       {SDLK_LEFT,      0xff51, "Left"},
    {SDLK_UP,        0xff52, "Up"},        {SDLK_RIGHT,     0xff53, "Right"},
    {SDLK_DOWN,      0xff54, "Down"},      {SDLK_PAGEUP,    0xff55, "Prior"},
    {SDLK_PAGEDOWN,  0xff56, "Next"},      {SDLK_LSHIFT,    0xffe1, "Shift_L"},
    {SDLK_RSHIFT,    0xffe2, "Shift_R"},   {SDLK_LCTRL,     0xffe3, "Control_L"},
    {SDLK_RCTRL,     0xffe4, "Control_R"}, {SDLK_CAPSLOCK,  0xffe5, "Caps_Lock"},
    {SDLK_LALT,      0xffe9, "Alt_L"},     {SDLK_RALT,      0xffea, "Alt_R"},
    {SDLK_LGUI,      0xffeb, "Super_L"},   {SDLK_RGUI,      0xffec, "Super_R"},
    {SDLK_KP_MULTIPLY, 0xffaa, "KP_Multiply"}, {SDLK_KP_0,  0xffb0, "KP_0"},
};
// clang-format on

void SetKeySym(ACCESS_KEY& key, SDL_Keycode nKey) {
    for (const KEY_NAME& name : KEY_NAMES)
        if (name.nKey == nKey) {
            key.nKeySym = name.nKeySym;
            key.text = name.pszName;
            return;
        }
    // SDL numbers the keypad 1 to 9 and then 0, while X puts 0 first, so KP_0 has a table row and
    // stays out of this run.
    if (nKey >= SDLK_KP_1 && nKey <= SDLK_KP_9) {
        // For SDLK_KP_3 the offset is 2, which gives 0xffb3 and "KP_3".
        key.nKeySym = 0xffb1 + UINT(nKey - SDLK_KP_1);
        key.text = "KP_" + std::string(1, char('1' + (nKey - SDLK_KP_1)));
        return;
    }
    if (nKey >= SDLK_F1 && nKey <= SDLK_F12) {
        // For SDLK_F5 the offset is 4, which gives 0xffc2 and "F5". Keys above F12 match no branch
        // and leave the keysym and text as they were.
        key.nKeySym = 0xffbe + UINT(nKey - SDLK_F1);
        key.text = "F" + std::to_string(1 + (nKey - SDLK_F1));
        return;
    }
    // SDL names a printable key by its character: Latin-1 ones are their own keysym.
    if (nKey >= 0x20 && nKey <= 0x7e) {
        // SDL's key code ignores the modifiers, so Shift+A arrives as 'a': 0x61 and "a", with
        // ACCESS_SHIFT telling the rest.
        key.nKeySym = UINT(nKey);
        key.text = std::string(1, char(nKey));
    }
}

} // namespace

ACCESS_KEY AccessKeyOf(const SDL_KeyboardEvent& event, _XDisplay* pXDisplay) {
    ACCESS_KEY key;
    key.bPress = event.type == SDL_KEYDOWN;
    key.nTimeMs = event.timestamp;
    const Uint16 mod = event.keysym.mod;
    if (mod & KMOD_SHIFT) key.nModifiers |= ACCESS_SHIFT;
    if (mod & KMOD_CTRL) key.nModifiers |= ACCESS_CONTROL;
    if (mod & KMOD_ALT) key.nModifiers |= ACCESS_ALT;
    SetKeySym(key, event.keysym.sym);
    // Needs the keysym that SetKeySym has just stored; a key it did not recognise is not looked
    // up.
    if (pXDisplay && key.nKeySym) key.nHardwareCode = XKeysymToKeycode(pXDisplay, key.nKeySym);
    return key;
}
