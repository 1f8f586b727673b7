/*
 * Looks through a dialog's direct children for push buttons with one-character captions, giving
 * the first that matches a character or whether there is one at all; an unknown dialog gives
 * nullptr or false.
 */
#include "platform/window/CaptionMatch.h"

#include "platform/window/WindowSystem.h"

namespace {

// Folds a to z alone: q (0x71) becomes Q (0x51), while other characters, accented letters among
// them, must match exactly.
char16_t FoldCase(char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch; }

// An enabled, visible push button with a caption of one character.
bool IsCharacterButton(const WINDOW_RECORD& control) {
    return control.windowClass == WINDOW_CLASS::Button && control.IsVisible() && control.IsEnabled() &&
           control.strText.Str().size() == 1;
}

bool IsCaptioned(const WINDOW_RECORD& control, char16_t ch) {
    // The size test in IsCharacterButton runs first, so front() never reads an empty caption.
    return IsCharacterButton(control) && FoldCase(control.strText.Str().front()) == FoldCase(ch);
}

} // namespace

HWND ButtonByCaption(HWND hDlg, char16_t ch) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pDlg = windows.Find(hDlg);
    if (!pDlg) return nullptr;
    for (HWND hChild : pDlg->children)
        if (IsCaptioned(*windows.Find(hChild), ch)) return hChild;
    return nullptr;
}

bool HasCharacterButtons(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pDlg = windows.Find(hDlg);
    if (!pDlg) return false;
    for (HWND hChild : pDlg->children)
        if (IsCharacterButton(*windows.Find(hChild))) return true;
    return false;
}
