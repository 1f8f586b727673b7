// The command bar's window class: a strip of image buttons from a toolbar resource.
//
// The toolbar resource (RT_TOOLBAR) is little-endian words: version 1, image width,
// image height, item count, then one command identifier per item, 0 for a separator.
// The bitmap of the same number holds the images side by side, the k-th for the k-th
// item that is not a separator. A tap sends the parent WM_COMMAND(id, BN_CLICKED); a
// pointer resting on a button for TIP_DELAY_MS shows its tool tip until it leaves.
// Labels given by TB_SETLABELS, one per command, go with each button's picture to the
// painter, for a painter that shows words instead of pictures.
//
// The keyboard reaches the buttons too: the bar is one tab stop, and Tab and Shift+Tab
// take the focus through its buttons in turn before they leave it; Space or Enter sends
// the focused button's command. Tool tips show for the pointer only.
#pragma once

#include "platform/window/Control.h"
#include "platform/window/Painter.h"

#include <span>
#include <vector>

// The label of the button that sends nCommand.
struct COMMAND_LABEL {
    UINT nCommand;
    PICTURE_LABEL label;
};

class CCommandBarControl : public CControl {
public:
    // The bar's height on an ordinary screen; BarHeight() is the display's.
    static constexpr int BAR_HEIGHT = 26;
    static LONG BarHeight();
    static constexpr UINT TIP_DELAY_MS = 500;

    void Paint(CPainter& painter, const WINDOW_RECORD& window) override;
    LRESULT WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    struct BAR_ITEM {
        UINT nCommand{0}; // 0: a separator
        int nImage{-1};   // index into the bitmap; -1 for a separator
        RECT rect{};      // in the bar's own coordinates
    };

    BOOL Load(HWND hWnd, UINT nIDResource);
    BOOL MoveFocus(HWND hWnd, bool bBackward);
    void SendCommand(HWND hWnd, int nItem);
    BOOL GetRect(UINT nCommand, RECT* pRect) const;
    int ItemAt(LPARAM lParam) const;
    void OnMouseMove(HWND hWnd, LPARAM lParam);
    void OnButtonDown(HWND hWnd, LPARAM lParam);
    void OnButtonUp(HWND hWnd, LPARAM lParam);
    void OnMouseLeave(HWND hWnd);
    void OnTipTimer(HWND hWnd);
    void SetHot(HWND hWnd, int nItem);
    void HideTip(HWND hWnd);
    void PaintItem(CPainter& painter, const BAR_ITEM& item, int nIndex, LONG dx, LONG dy) const;
    PICTURE_LABEL LabelOf(UINT nCommand) const;

    std::vector<BAR_ITEM> m_items;
    std::span<const BYTE> m_bitmap;
    int m_nImageWidth{0};
    int m_nImageHeight{0};
    int m_nTips{0};
    const char16_t* const* m_ppTips{nullptr}; // the caller's, kept for the life of the bar
    std::span<const COMMAND_LABEL> m_labels;  // the caller's, as the tips
    int m_nHot{-1};                           // item under the pointer
    int m_nPressed{-1};                       // item held down
    int m_nFocused{-1};                       // item the keyboard is on, while the bar has the focus
    bool m_bPressedInside{false};
};
