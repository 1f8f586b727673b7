#include "help/HelpWindow.h"

#include "help/DriverMeasure.h"
#include "help/PageView.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int WINDOW_COLUMNS = 80;
constexpr int WINDOW_LINES = 30;
// When the display knows no font at all, a common terminal cell.
constexpr FONT_METRICS FALLBACK_METRICS{8, 16};
constexpr std::u16string_view DEFAULT_CAPTION = u"Help";
// What the help window is known by on the desktop, so that a second viewer finds it.
constexpr std::string_view HELP_WINDOW_NAME = "help";

} // namespace

HWND CreateHelpWindow(HELP_PAGE page) {
    CDriverMeasure measure;
    FONT_METRICS body = measure.Metrics(BodyFont());
    if (body.nAveCharWidth <= 0 || body.nHeight <= 0) body = FALLBACK_METRICS;
    LONG nWidth = WINDOW_COLUMNS * body.nAveCharWidth, nHeight = WINDOW_LINES * body.nHeight;
    // No larger than the screen leaves room for, so that its title bar and scroll bar show.
    if (const std::optional<WINDOW_SIZE> room = GetDisplayDriver().GetWindowRoom()) {
        nWidth = std::min(nWidth, room->nWidth);
        nHeight = std::min(nHeight, room->nHeight);
    }
    const std::u16string strCaption = page.strTitle.empty() ? std::u16string(DEFAULT_CAPTION) : page.strTitle;
    auto pView = std::make_unique<CPageView>(std::move(page));
    CPageView& view = *pView;
    const WINDOW_CREATE create{WINDOW_CLASS::Custom,
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                               0,
                               RECT{0, 0, nWidth, nHeight},
                               strCaption,
                               nullptr};
    HWND hWnd = GetWindowSystem().CreateWindow(create, std::move(pView));
    if (hWnd) view.LayOut(nWidth, nHeight, measure);
    return hWnd;
}

bool BringHelpWindowForward() { return GetDisplayDriver().BringClaimedForward(HELP_WINDOW_NAME); }

bool RunHelpWindow(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    if (!windows.Show(hWnd)) {
        windows.DestroyWindow(hWnd);
        return false;
    }
    GetDisplayDriver().ClaimSurface(windows.Find(hWnd)->surface, HELP_WINDOW_NAME);
    UpdateWindow(hWnd);
    while (IsWindow(hWnd))
        PumpMessage();
    return true;
}
