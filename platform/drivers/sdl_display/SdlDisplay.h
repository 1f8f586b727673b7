// The display driver of the real program: one SDL window per top-level surface.
//
// Each surface is painted in memory by the same painter as the memory display and
// copied to its window's software surface on Present; the driver keeps those pixels and
// puts them back itself when the window is exposed, so the window system never hears of
// it. Input is read only when the window system asks for it, blocking in SDL's event wait
// until the deadline, so an idle dialog uses no processor time.
//
// SDL's video subsystem starts with the first surface. Where there is no display, or
// the one named does not open, the driver says so in one line on stderr and makes no
// surface, rather than let SDL open an invisible offscreen window. On X11 it takes the
// place of Xlib's fatal error handlers (XErrors.h).
#pragma once

#include "platform/window/DisplayDriver.h"

#include <memory>

class CSdlDisplay final : public CDisplayDriver {
public:
    CSdlDisplay();
    ~CSdlDisplay() override;
    CSdlDisplay(const CSdlDisplay&) = delete;
    CSdlDisplay& operator=(const CSdlDisplay&) = delete;

    SURFACE_ID CreateSurface(std::u16string_view caption, int nWidth, int nHeight) override;
    void ShowSurface(SURFACE_ID id) override;
    void DestroySurface(SURFACE_ID id) override;
    void SetSurfaceOwner(SURFACE_ID id, SURFACE_ID owner) override;
    POINT GetSurfaceOrigin(SURFACE_ID id) override;
    void ActivateSurface(SURFACE_ID id) override;
    void AllowSurfaceResize(SURFACE_ID id, int nMinWidth, int nMinHeight) override;
    void ClaimSurface(SURFACE_ID id, std::string_view strName) override;
    // On X11 only; a Wayland client cannot raise another's window.
    bool BringClaimedForward(std::string_view strName) override;
    CPainter& BeginPaint(SURFACE_ID id) override;
    void Present(SURFACE_ID id) override;
    FONT_METRICS GetFontMetrics(const FONT_SPEC& font) override;
    int GetPixelScale() override;
    int GetTextWidth(const FONT_SPEC& font, std::u16string_view text) override;
    bool CanDrawCharacter(const FONT_SPEC& font, char32_t cp) override;
    std::optional<WINDOW_SIZE> GetWindowRoom() override;
    // On X11 only: a Wayland output's scale is the compositor's, and its windows follow it.
    void FitDensity(const std::function<WINDOW_SIZE()>& largestWindow) override;
    std::optional<INPUT_EVENT> WaitInput(std::uint64_t nDeadlineMs) override;
    std::optional<INPUT_EVENT> WaitInputWhileBusy(std::uint64_t nDeadlineMs) override;
    std::u16string GetClipboardText(std::size_t nMaxUnits) override;
    void SetClipboardText(std::u16string_view text) override;
    std::u16string GetPrimarySelectionText(std::size_t nMaxUnits) override;
    // True when no display could be opened, or no window made on it.
    bool DisplayFailed() const override;

    // Starts the video subsystem now rather than with the first surface; false, said on
    // stderr, when no display opens. The program's entry asks when it has another way
    // to show its dialogs.
    bool OpenVideo();

private:
    struct CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
