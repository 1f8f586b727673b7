#include "platform/window/CaptionMatch.h"

#include "platform/window/WindowSystem.h"

namespace {

char16_t FoldCase(char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch; }

bool IsCaptioned(const WINDOW_RECORD& control, char16_t ch) {
    if (control.windowClass != WINDOW_CLASS::Button || !control.IsVisible() || !control.IsEnabled())
        return false;
    const std::u16string_view caption = control.strText.Str();
    return caption.size() == 1 && FoldCase(caption.front()) == FoldCase(ch);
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
