/*
 * Builds a dialog's windows from a parsed template. Positions and sizes in dialog units become
 * pixels through base units measured from the template's font; the dialog window is created first
 * and its items after it, as its children. Before the first top-level window exists, the display
 * density is fitted to the dialogs among the resources. AddCommandBar is a separate, later step
 * that makes room above the controls already there, so it belongs after CreateDialogWindow.
 */
#include "platform/window/DialogWindow.h"

#include "platform/resource/Resources.h"
#include "platform/window/ButtonControl.h"
#include "platform/window/CommandBarControl.h"
#include "platform/window/DialogControl.h"
#include "platform/window/Rect.h"
#include "platform/window/StaticControl.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cctype>

namespace {

struct DIALOG_BASE_UNITS {
    int nX{1}; // pixels per four horizontal units
    int nY{1}; // pixels per eight vertical units
};

// Rounds to the nearest pixel, halves away from zero: 7 units at base 6 and divisor 4 are 10.5,
// giving (42 + 2) / 4 = 11, and -7 units give -11. The product is taken in long long so that it
// cannot overflow an int.
LONG ToPixels(int nUnits, int nBase, int nDivisor) {
    const long long nScaled = static_cast<long long>(nUnits) * nBase;
    return static_cast<LONG>(nScaled >= 0 ? (nScaled + nDivisor / 2) / nDivisor
                                          : -((-nScaled + nDivisor / 2) / nDivisor));
}

RECT MapDialogRect(const DIALOG_BASE_UNITS& base, short x, short y, short cx, short cy) {
    // Width and height are converted on their own, not as the difference of two rounded edges, so
    // controls of equal cx come out equally wide wherever they stand. At base 6, x 1 and cx 7 give
    // left 2 and width 11; rounding the right edge instead would give 12 - 2 = 10.
    const LONG left = ToPixels(x, base.nX, 4), top = ToPixels(y, base.nY, 8);
    return RECT{left, top, left + ToPixels(cx, base.nX, 4), top + ToPixels(cy, base.nY, 8)};
}

bool SameName(const std::u16string& name, std::u16string_view wanted) {
    // Case is ignored for ASCII only; other characters must match exactly, as toupper is not
    // defined for values beyond a byte.
    return std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), [](char16_t a, char16_t b) {
        return (a < 128 ? std::toupper(int(a)) : int(a)) == (b < 128 ? std::toupper(int(b)) : int(b));
    });
}

std::optional<WINDOW_CLASS> ClassOf(const NAME_OR_ORDINAL& windowClass) {
    if (windowClass.bOrdinal && windowClass.wOrdinal == CLASS_ATOM_BUTTON) return WINDOW_CLASS::Button;
    if (windowClass.bOrdinal && windowClass.wOrdinal == CLASS_ATOM_STATIC) return WINDOW_CLASS::Static;
    if (SameName(windowClass.strName, u"BUTTON")) return WINDOW_CLASS::Button;
    if (SameName(windowClass.strName, u"STATIC")) return WINDOW_CLASS::Static;
    // An ordinal other than the two atoms also ends here, since its name is empty.
    return std::nullopt;
}

std::unique_ptr<CControl> MakeControl(WINDOW_CLASS windowClass) {
    if (windowClass == WINDOW_CLASS::Button) return std::make_unique<CButtonControl>();
    return std::make_unique<CStaticControl>();
}

bool CreateItem(HWND hDlg, const DIALOG_ITEM& item, const DIALOG_BASE_UNITS& base) {
    const std::optional<WINDOW_CLASS> windowClass = ClassOf(item.windowClass);
    // An unknown class fails the item, and with it the whole dialog in CreateDialogWindow.
    if (!windowClass) return false;
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_CREATE create{*windowClass,       item.dwStyle | WS_CHILD,
                               item.wID,           MapDialogRect(base, item.x, item.y, item.cx, item.cy),
                               item.title.strName, hDlg};
    HWND hItem = windows.CreateWindow(create, MakeControl(*windowClass));
    if (item.title.bOrdinal) windows.Find(hItem)->wIconID = item.title.wOrdinal;
    return hItem != nullptr;
}

DIALOG_BASE_UNITS BaseUnitsOf(const DIALOG_TEMPLATE& dialog) {
    const FONT_METRICS metrics =
        GetDisplayDriver().GetFontMetrics(FONT_SPEC{dialog.strFace, static_cast<int>(dialog.wPointSize)});
    // At least 1, so that a zero metric cannot shrink the dialog to nothing.
    return DIALOG_BASE_UNITS{std::max(1, metrics.nAveCharWidth), std::max(1, metrics.nHeight)};
}

// Every dialog the program can show must fit the screen at the density its windows are
// drawn at, which cannot change once the first is up: the largest of its templates, with
// the command bar every dialog gets, is what the driver fits the density to.
void FitDensityToDialogs() {
    GetDisplayDriver().FitDensity([] {
        WINDOW_SIZE largest;
        for (std::span<const BYTE> bytes : FindResources(RT_DIALOG)) {
            const std::optional<DIALOG_TEMPLATE> dialog = ParseDialogTemplate(bytes);
            if (!dialog) continue;
            const RECT rc = MapDialogRect(BaseUnitsOf(*dialog), 0, 0, dialog->cx, dialog->cy);
            // Width and height are maximised separately, so the result may be no single dialog's
            // size: 300 x 200 and 200 x 400 give 300 x 400, plus the bar's height.
            largest.nWidth = std::max(largest.nWidth, RectWidth(rc));
            largest.nHeight = std::max(largest.nHeight, RectHeight(rc) + CCommandBarControl::BarHeight());
        }
        return largest;
    });
}

} // namespace

HWND CreateDialogWindow(const DIALOG_TEMPLATE& dialog) {
    CWindowSystem& windows = GetWindowSystem();
    // Must come before BaseUnitsOf, which measures with the same driver.
    if (windows.TopLevels().empty()) FitDensityToDialogs();
    const DIALOG_BASE_UNITS base = BaseUnitsOf(dialog);
    const RECT rcDialog = MapDialogRect(base, 0, 0, dialog.cx, dialog.cy);
    // WS_VISIBLE is removed, so the dialog starts hidden whatever its template says.
    const WINDOW_CREATE create{
        WINDOW_CLASS::Dialog, dialog.dwStyle & ~WS_VISIBLE, 0, rcDialog, dialog.strCaption, nullptr};
    HWND hDlg = windows.CreateWindow(create, std::make_unique<CDialogControl>());
    WINDOW_RECORD* pDlg = windows.Find(hDlg);
    pDlg->strFace = dialog.strFace;
    pDlg->nPointSize = dialog.wPointSize;
    for (const DIALOG_ITEM& item : dialog.items) {
        if (CreateItem(hDlg, item, base)) continue;
        // One failed item takes down the dialog and the items made so far; the caller gets
        // nullptr, not a partial dialog.
        windows.DestroyWindow(hDlg);
        return nullptr;
    }
    return hDlg;
}

HWND AddCommandBar(HWND hDlg) {
    CWindowSystem& windows = GetWindowSystem();
    WINDOW_RECORD* pDlg = windows.Find(hDlg);
    if (!pDlg) return nullptr;
    const LONG nHeight = CCommandBarControl::BarHeight();
    // The children move down before the bar is created, or the bar would be moved with them. With
    // a bar of 26, a control at top 10 goes to 36 and a dialog 200 high becomes 226. A second call
    // would shift them again and add another bar.
    for (HWND hChild : pDlg->children) {
        WINDOW_RECORD* pChild = windows.Find(hChild);
        pChild->rect = OffsetRect(pChild->rect, 0, nHeight);
    }
    pDlg->rect.bottom += nHeight;
    const WINDOW_CREATE create{WINDOW_CLASS::CommandBar,
                               WS_CHILD | WS_VISIBLE,
                               0,
                               RECT{0, 0, RectWidth(pDlg->rect), nHeight},
                               u"",
                               hDlg};
    return windows.CreateWindow(create, std::make_unique<CCommandBarControl>());
}
