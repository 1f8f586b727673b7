// How dense the screen is: the dots per inch fonts are opened at, and the whole number
// of device pixels that stand for one pixel of a bitmap, an icon or a one-pixel line.
//
// Dialog units follow the font, so a template's layout grows with the dots per inch by
// itself; bitmaps grow only by whole factors (nearest neighbour), so they stay crisp.
#pragma once

struct DISPLAY_SCALE {
    static constexpr int BASE_DPI = 96;
    static constexpr int MAX_DPI = BASE_DPI * 8; // beyond any screen made

    int nDpi{BASE_DPI};
    int nPixels{1};

    constexpr bool operator==(const DISPLAY_SCALE&) const = default;

    // The scale of a screen at nDpi (clamped to BASE_DPI..MAX_DPI): the pixel factor is
    // the whole number nearest nDpi / BASE_DPI, halves rounded up.
    static constexpr DISPLAY_SCALE ForDpi(int nDpi) {
        const int nClamped = nDpi < BASE_DPI ? BASE_DPI : nDpi > MAX_DPI ? MAX_DPI : nDpi;
        return DISPLAY_SCALE{nClamped, (nClamped + BASE_DPI / 2) / BASE_DPI};
    }
};
