// The rules every display driver keeps, as checks a suite runs against its driver: the
// window system relies on each of them whichever driver is installed.
//
// Surfaces: a size with no pixels makes none; each surface has a number of its own,
// never one still or once in use; every call on a surface that is gone, or on 0, does
// nothing. Fonts: the dialogs' fonts have measures, and text is as wide as its
// characters, none for none. Input: with nothing to report, a wait whose deadline has
// passed comes back, and a busy handler's wait not before its deadline. The clipboard
// holds what was put on it, cut where asked. A driver that made a surface has found
// somewhere to show it.
//
// Each check takes a driver that is open and installed, with a clock installed.
#pragma once

#include "platform/base/Clock.h"
#include "platform/window/DisplayDriver.h"

#include <gtest/gtest.h>

#include <set>

namespace DisplayContract {

// The keypad's font and the about box's.
inline constexpr FONT_SPEC DIALOG_FONTS[] = {
    {u"Tahoma", 16, FW_NORMAL}, {u"Tahoma", 16, FW_BOLD}, {u"System", 8, FW_NORMAL}};

// Events a driver may have on its own for a surface just shown (the pointer entering
// it, a window manager's focus), at most, before a wait with nothing more comes back.
inline constexpr int MAX_STRAY_EVENTS = 64;

// Every call that takes a surface, on surface id.
inline void TouchSurface(CDisplayDriver& driver, SURFACE_ID id, SURFACE_ID other) {
    driver.ShowSurface(id);
    driver.SetSurfaceOwner(id, other);
    driver.ActivateSurface(id);
    CPainter& painter = driver.BeginPaint(id);
    painter.SetClip(RECT{0, 0, 40, 20});
    painter.Fill(RECT{0, 0, 40, 20}, Colors::Face);
    painter.Text(RECT{0, 0, 40, 20}, u"12", TEXT_ALIGN::CenterOneLine, DIALOG_FONTS[0], Colors::Text);
    driver.Present(id);
}

inline void ExpectSurfacesComeAndGo(CDisplayDriver& driver) {
    constexpr POINT EMPTY_SIZES[] = {{0, 40}, {40, 0}, {-1, 40}, {40, -1}};
    for (const POINT& size : EMPTY_SIZES) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        EXPECT_EQ(driver.CreateSurface(u"empty", size.x, size.y), 0u);
    }
    std::set<SURFACE_ID> seen;
    const SURFACE_ID first = driver.CreateSurface(u"first", 200, 120);
    const SURFACE_ID second = driver.CreateSurface(u"second", 120, 80);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    TouchSurface(driver, first, 0);
    TouchSurface(driver, second, first);
    driver.DestroySurface(second);
    const SURFACE_ID third = driver.CreateSurface(u"third", 120, 80);
    ASSERT_NE(third, 0u);
    EXPECT_NE(third, second) << "a surface that is gone keeps its number";
    EXPECT_NE(third, first);
    // Calls on a surface that is gone, or on none, do nothing.
    for (SURFACE_ID stale : {second, SURFACE_ID{0}}) {
        TouchSurface(driver, stale, first);
        driver.DestroySurface(stale);
    }
    TouchSurface(driver, third, first);
    EXPECT_FALSE(driver.DisplayFailed());
    driver.DestroySurface(third);
    driver.DestroySurface(first);
}

inline void ExpectFontMeasures(CDisplayDriver& driver) {
    EXPECT_GE(driver.GetPixelScale(), 1);
    for (const FONT_SPEC& font : DIALOG_FONTS) {
        SCOPED_TRACE(testing::Message() << font.nPointSize << " " << font.nWeight);
        const FONT_METRICS metrics = driver.GetFontMetrics(font);
        EXPECT_GT(metrics.nAveCharWidth, 0);
        EXPECT_GT(metrics.nHeight, 0);
        EXPECT_EQ(driver.GetTextWidth(font, u""), 0);
        const int nOne = driver.GetTextWidth(font, u"8");
        EXPECT_GT(nOne, 0);
        EXPECT_GT(driver.GetTextWidth(font, u"88"), nOne);
        EXPECT_GT(driver.GetTextWidth(font, u"Slow Replay"), driver.GetTextWidth(font, u"Replay"));
    }
}

// Waits whose deadline has passed, with no surface and with one shown, each come back
// with nothing once the driver's own events (if any) are out.
inline void ExpectPastDeadlinesComeBack(CDisplayDriver& driver) {
    auto ExpectWaitEnds = [&driver](const char* pszWhen) {
        SCOPED_TRACE(pszWhen);
        for (std::uint64_t nDeadline : {std::uint64_t{0}, GetClock().NowMs()}) {
            int nEvents = 0;
            while (nEvents <= MAX_STRAY_EVENTS && driver.WaitInput(nDeadline))
                ++nEvents;
            EXPECT_LE(nEvents, MAX_STRAY_EVENTS) << "the wait never came back";
        }
    };
    ExpectWaitEnds("no surface");
    const SURFACE_ID id = driver.CreateSurface(u"shown", 200, 120);
    ASSERT_NE(id, 0u);
    TouchSurface(driver, id, 0);
    ExpectWaitEnds("a surface shown");
    driver.DestroySurface(id);
}

// A wait while a handler is busy (a replay's sleep) comes back with nothing only once its
// deadline has passed: the sleep lasts as long as it was asked to.
inline void ExpectBusyWaitsLastTheirTime(CDisplayDriver& driver) {
    constexpr std::uint64_t SLEEP_MS = 20;
    const std::uint64_t nDeadline = GetClock().NowMs() + SLEEP_MS;
    int nEvents = 0;
    while (nEvents <= MAX_STRAY_EVENTS && driver.WaitInputWhileBusy(nDeadline))
        ++nEvents;
    EXPECT_LE(nEvents, MAX_STRAY_EVENTS) << "the busy wait never came back";
    EXPECT_GE(GetClock().NowMs(), nDeadline) << "the busy wait came back before its deadline";
}

inline void ExpectClipboardKeepsText(CDisplayDriver& driver) {
    const std::u16string text = u"(030) 123 45 67 *#ABCD";
    driver.SetClipboardText(text);
    EXPECT_EQ(driver.GetClipboardText(1000), text);
    EXPECT_EQ(driver.GetClipboardText(5), u"(030)");
    EXPECT_EQ(driver.GetClipboardText(0), u"");
    driver.SetClipboardText(u"0");
    EXPECT_EQ(driver.GetClipboardText(1000), u"0") << "the newest text replaces the old";
}

// Every rule above, in turn.
inline void ExpectDisplayContract(CDisplayDriver& driver) {
    {
        SCOPED_TRACE("surfaces");
        ExpectSurfacesComeAndGo(driver);
    }
    {
        SCOPED_TRACE("fonts");
        ExpectFontMeasures(driver);
    }
    {
        SCOPED_TRACE("input");
        ExpectPastDeadlinesComeBack(driver);
        ExpectBusyWaitsLastTheirTime(driver);
    }
    {
        SCOPED_TRACE("clipboard");
        ExpectClipboardKeepsText(driver);
    }
}

} // namespace DisplayContract
