#include "platform/window/DialogClipboard.h"

#include "platform/window/CaptionMatch.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/ToolTipControl.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr LONG NOTE_GAP = 2; // between the text line and the note under it

// The separators a number is written with: spaces of every width (a typeset number
// groups its digits with thin or no-break spaces), line ends, and the hyphen with the
// dashes a word processor turns it into.
constexpr char16_t SEPARATORS[] = {
    u' ',      u'\t',     u'\r',     u'\n',     u'-',      u'.',      u'(',      u')',      u'/',
    u'\u00A0', u'\u2007', u'\u2009', u'\u202F', u'\u2010', u'\u2011', u'\u2012', u'\u2013', u'\u2212',
};

bool IsSeparator(char16_t ch) {
    return std::find(std::begin(SEPARATORS), std::end(SEPARATORS), ch) != std::end(SEPARATORS);
}

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch < 0xDC00; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch < 0xE000; }

// A refused character as a person reads it: itself in quotes when it can be seen, else
// its code point (a control character, a lone surrogate, one beyond the font's plane, one
// the note's font has no glyph for, which it would show as a box).
std::u16string NameOf(HWND hDlg, std::u16string_view text, std::size_t nAt) {
    const char16_t ch = text[nAt];
    const WINDOW_RECORD* pDlg = GetWindowSystem().Find(hDlg);
    const bool bVisible = ch > 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0) && !IsHighSurrogate(ch) &&
                          !IsLowSurrogate(ch) &&
                          (!pDlg || GetDisplayDriver().CanDrawCharacter(pDlg->Font(), ch));
    if (bVisible) return std::u16string(u"\"") + ch + u"\"";
    char32_t cp = ch;
    if (IsHighSurrogate(ch) && nAt + 1 < text.size() && IsLowSurrogate(text[nAt + 1]))
        cp = 0x10000 + ((char32_t(ch) - 0xD800) << 10) + (char32_t(text[nAt + 1]) - 0xDC00);
    char code[16];
    const int nLength = std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    return std::u16string(code, code + nLength);
}

// The buttons a paste presses in order; empty with *pRefusal set when it presses none.
std::vector<HWND> PlanPaste(HWND hDlg, std::u16string_view text, std::u16string* pRefusal) {
    std::vector<HWND> buttons;
    if (text.size() > MAX_PASTE_CHARS) {
        *pRefusal = u"Too long to paste";
        return {};
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) continue;
        HWND hButton = ButtonByCaption(hDlg, text[i]);
        if (!hButton) {
            *pRefusal = NameOf(hDlg, text, i) + u" is not a key";
            return {};
        }
        if (buttons.size() == MAX_PASTE_KEYS) {
            *pRefusal = u"Too long to paste";
            return {};
        }
        buttons.push_back(hButton);
    }
    if (buttons.empty()) *pRefusal = u"Nothing to paste";
    return buttons;
}

// The dialog's text line: its first static control that shows text rather than an icon.
const WINDOW_RECORD* TextLine(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pDlg = windows.Find(hDlg);
    if (!pDlg) return nullptr;
    for (HWND hChild : pDlg->children) {
        const WINDOW_RECORD* pChild = windows.Find(hChild);
        if (pChild->windowClass == WINDOW_CLASS::Static && (pChild->dwStyle & SS_TYPEMASK) != SS_ICON)
            return pChild;
    }
    return nullptr;
}

void ShowNote(HWND hDlg, std::u16string_view note) {
    const WINDOW_RECORD* pLine = TextLine(hDlg);
    const POINT at = pLine ? POINT{pLine->rect.left, pLine->rect.bottom + NOTE_GAP} : POINT{};
    CToolTipControl::ShowFor(CToolTipControl::TipOf(hDlg), note, at.x, at.y, NOTE_SHOW_MS);
}

// text is what the clipboard or the selection held, read one character past the limit,
// so that a longer text is seen to be too long.
void Paste(HWND hDlg, std::u16string_view text) {
    std::u16string refusal;
    const std::vector<HWND> buttons = PlanPaste(hDlg, text, &refusal);
    if (!refusal.empty()) {
        ShowNote(hDlg, refusal);
        return;
    }
    // Each click sends its command at once, in order; a handler that closed the dialog
    // leaves the rest to find their windows gone, which does nothing.
    for (HWND hButton : buttons)
        GetWindowSystem().Send(hButton, BM_CLICK, 0, 0);
}

} // namespace

void PasteCaptions(HWND hDlg) {
    // A dialog with no button a character names (an about box) has nothing to paste into.
    if (HasCharacterButtons(hDlg)) Paste(hDlg, GetDisplayDriver().GetClipboardText(MAX_PASTE_CHARS + 1));
}

void OnMiddleClick(HWND hControl) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.TopLevelOf(hControl);
    if (!pTop || TextLine(pTop->hWnd) != windows.Find(hControl) || !HasCharacterButtons(pTop->hWnd)) return;
    Paste(pTop->hWnd, GetDisplayDriver().GetPrimarySelectionText(MAX_PASTE_CHARS + 1));
}

void CopyTextLine(HWND hDlg) {
    const WINDOW_RECORD* pLine = TextLine(hDlg);
    if (!pLine || pLine->strText.Str().empty()) return;
    GetDisplayDriver().SetClipboardText(pLine->strText.Str());
}
