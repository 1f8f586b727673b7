// The page's measures, as the display driver draws its text.
#pragma once

#include "help/PageLayout.h"
#include "platform/window/DisplayDriver.h"

class CDriverMeasure final : public CTextMeasure {
public:
    FONT_METRICS Metrics(const FONT_SPEC& font) override { return GetDisplayDriver().GetFontMetrics(font); }
    int Width(const FONT_SPEC& font, std::u16string_view text) override {
        return GetDisplayDriver().GetTextWidth(font, text);
    }
    int PixelScale() override { return GetDisplayDriver().GetPixelScale(); }
};
