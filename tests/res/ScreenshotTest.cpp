// The about box and the keypad template as they appear: each run headless on its
// template, with a screenshot taken while it is up and read back for what it shows.
// The screenshots stay in <build>/tests/res/pictures for looking at.
#include "dialer/AboutDialog.h"
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "platform/framework/Dialog.h"
#include "platform/png/PngReader.h"
#include "res/Resource.h"
#include "tests/support/KeypadKeys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

bool IsInk(const RGBA_IMAGE& image, int x, int y) {
    const BYTE* p = image.At(x, y);
    return p[0] + p[1] + p[2] < 150;
}
bool IsBlue(const RGBA_IMAGE& image, int x, int y) {
    const BYTE* p = image.At(x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
}

// A run of rows with ink, and the ink's horizontal extent over those rows.
struct INK_BAND {
    int nTop{0}, nBottom{0};                       // rows, bottom exclusive
    int nLeft{0}, nRight{0};                       // columns, right exclusive
    int Centre2() const { return nLeft + nRight; } // twice the centre, to stay in integers
};

std::vector<INK_BAND> InkBands(const RGBA_IMAGE& image, int nFromRow) {
    std::vector<INK_BAND> bands;
    bool bInBand = false;
    for (int y = nFromRow; y < image.nHeight; ++y) {
        int nLeft = image.nWidth, nRight = 0;
        for (int x = 0; x < image.nWidth; ++x) {
            if (!IsInk(image, x, y)) continue;
            nLeft = std::min(nLeft, x);
            nRight = x + 1;
        }
        if (nRight == 0) {
            bInBand = false;
            continue;
        }
        if (!bInBand) bands.push_back({y, y, nLeft, nRight});
        bInBand = true;
        INK_BAND& band = bands.back();
        band.nBottom = y + 1;
        band.nLeft = std::min(band.nLeft, nLeft);
        band.nRight = std::max(band.nRight, nRight);
    }
    return bands;
}

std::string PicturePath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(TONQUIL_BUILD_DIR) / "tests/res/pictures";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

class CScreenshotTest : public ::testing::Test {
protected:
    // A script step that takes the screenshot of dialog dlg.
    void Screenshot(CDialog& dlg, const std::string& path) {
        m_display.Call([this, &dlg, path] { m_bSaved = m_display.SaveScreenshot(path, dlg.GetSafeHwnd()); });
    }

    CVirtualClock m_clock;
    CHeadlessDisplay m_display;
    CScopedClock m_clockScope{m_clock};
    CScopedDisplayDriver m_displayScope{m_display.Driver()};
    bool m_bSaved{false};
};

// The keypad template on a plain dialog, its command bar loaded with the toolbar.
class CKeypadTemplateDialog : public CDialog {
public:
    CKeypadTemplateDialog() : CDialog(IDD_TONQUIL_DIALOG) {}

protected:
    BOOL InitDialog() override {
        CDialog::InitDialog();
        GetCommandBar()->LoadToolBar(IDR_COMMANDBAR);
        return TRUE;
    }
};

} // namespace

TEST_F(CScreenshotTest, AboutBoxShowsTheIconAboveCentredLines) {
    const std::string path = PicturePath("about-box");
    CAboutDialog dlg;
    Screenshot(dlg, path);
    m_display.Close();
    dlg.DoModal();
    ASSERT_TRUE(m_bSaved);

    const std::optional<RGBA_IMAGE> shot = ReadPng(path);
    ASSERT_TRUE(shot);
    // The handset's blue marks the icon.
    int nIconLeft = shot->nWidth, nIconRight = 0, nIconBottom = 0;
    for (int y = 0; y < shot->nHeight; ++y) {
        for (int x = 0; x < shot->nWidth; ++x) {
            if (!IsBlue(*shot, x, y)) continue;
            nIconLeft = std::min(nIconLeft, x);
            nIconRight = std::max(nIconRight, x + 1);
            nIconBottom = std::max(nIconBottom, y + 1);
        }
    }
    ASSERT_GT(nIconRight, 0) << "no icon";
    // The icon's outline and cords end a few rows below the handset.
    const std::vector<INK_BAND> bands = InkBands(*shot, nIconBottom + 12);
    ASSERT_EQ(bands.size(), 5u) << "five lines with text, one empty";
    for (const INK_BAND& band : bands)
        EXPECT_NEAR(band.Centre2(), bands[0].Centre2(), 3) << "row " << band.nTop;
    EXPECT_GT(bands[2].nTop - bands[1].nBottom, bands[1].nTop - bands[0].nBottom) << "the empty line";
    // The icon (32 pixels, the handset on its left) is centred over the lines.
    const int nIconCentre2 = 2 * nIconLeft - 2 * 6 + 32;
    EXPECT_NEAR(nIconCentre2, bands[0].Centre2(), 6);
}

TEST_F(CScreenshotTest, KeypadShowsEveryKeyWithItsCaption) {
    const std::string path = PicturePath("keypad");
    CKeypadTemplateDialog dlg;
    std::vector<std::u16string> captions;
    std::vector<RECT> rects;
    RECT rcDisplay{};
    m_display.Call([&] {
        for (const KEYPAD_KEY& key : KEYPAD) {
            CWnd* pKey = dlg.GetDlgItem(static_cast<int>(key.nId));
            captions.emplace_back(pKey ? std::u16string(pKey->GetWindowText().GetString()) : u"?");
            rects.push_back(pKey ? pKey->GetWindowRect() : RECT{});
        }
        rcDisplay = dlg.GetDlgItem(IDC_DISPLAY)->GetWindowRect();
        // Longer than the display is wide.
        dlg.GetDlgItem(IDC_DISPLAY)->SetWindowText(u"1234567890ABCD*#1234567890ABCD*#");
        dlg.GetDlgItem(IDC_DISPLAY)->UpdateWindow();
    });
    Screenshot(dlg, path);
    m_display.Close();
    dlg.DoModal();
    ASSERT_TRUE(m_bSaved);
    ASSERT_EQ(captions.size(), KEYPAD.size());

    for (std::size_t k = 0; k < KEYPAD.size(); ++k) {
        const KEYPAD_KEY& key = KEYPAD[k];
        SCOPED_TRACE(testing::Message() << "key " << key.nId);
        EXPECT_EQ(captions[k], key.Caption());
        // Four columns and four rows at equal pitches, give or take a pixel of rounding.
        const RECT& first = rects[0];
        const RECT& rc = rects[k];
        EXPECT_NEAR(rc.left - first.left, static_cast<LONG>(key.nColumn) * (rects[1].left - first.left), 1);
        EXPECT_NEAR(rc.top - first.top, static_cast<LONG>(key.nRow) * (rects[4].top - first.top), 1);
    }

    // The long sequence stays on the display's one line, cut at its right edge.
    const std::optional<RGBA_IMAGE> shot = ReadPng(path);
    ASSERT_TRUE(shot);
    int nInkRight = 0;
    for (int y = rcDisplay.top + 1; y < rcDisplay.bottom - 1; ++y) {
        for (int x = rcDisplay.left + 1; x < rcDisplay.right - 1; ++x) {
            if (IsInk(*shot, x, y)) nInkRight = std::max(nInkRight, x + 1);
        }
    }
    EXPECT_GT(nInkRight, rcDisplay.right - 8) << "text runs to the right edge";
    for (int y = rcDisplay.bottom; y < rects[0].top; ++y) {
        for (int x = rcDisplay.left; x < rcDisplay.right; ++x)
            EXPECT_FALSE(IsInk(*shot, x, y)) << x << ", " << y;
    }
}
