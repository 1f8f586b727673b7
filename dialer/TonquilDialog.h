// The keypad: the program's main dialog.
//
// The dialog owns the tool-tip texts of its command bar, the dialed sequence and the
// tone player, in that order. Sixteen key buttons append their character to the sequence,
// which the one-line display shows; Clear Display empties it, Backspace (a command of the
// keyboard alone, in the last row of the table) takes off the last key. The three replay commands
// sound the sequence key by key at 500, 300 or 160 ms per tone, with 25 ms of silence
// after each, bracketing the sounding key in the display. A replay keeps the dialog's
// thread for its whole length, so taps made meanwhile are handled after it, in order.
//
// The tone engine starts 100 ms after the dialog opens, from a one-shot timer, so the
// synthesis of the key waveforms never delays the first frame.
#pragma once

#include "dialer/TipStrings.h"
#include "platform/framework/Dialog.h"
#include "platform/string/CString.h"
#include "tone/DtmfPlayer.h"

class CTonquilDialog : public CDialog {
public:
    explicit CTonquilDialog(CWnd* pParentWnd = nullptr);
    ~CTonquilDialog() override;

protected:
    BOOL InitDialog() override;

    // The keypad.
    void OnKey0() { AppendKey('0'); }
    void OnKey1() { AppendKey('1'); }
    void OnKey2() { AppendKey('2'); }
    void OnKey3() { AppendKey('3'); }
    void OnKey4() { AppendKey('4'); }
    void OnKey5() { AppendKey('5'); }
    void OnKey6() { AppendKey('6'); }
    void OnKey7() { AppendKey('7'); }
    void OnKey8() { AppendKey('8'); }
    void OnKey9() { AppendKey('9'); }
    void OnKeyStar() { AppendKey('*'); }
    void OnKeyPound() { AppendKey('#'); }
    void OnKeyA() { AppendKey('A'); }
    void OnKeyB() { AppendKey('B'); }
    void OnKeyC() { AppendKey('C'); }
    void OnKeyD() { AppendKey('D'); }
    void OnClear();
    void OnBackspace();

    // The replay speeds: how long each tone sounds before it is cut.
    static constexpr DWORD SLOW_TONE_MS = 500;
    static constexpr DWORD NORMAL_TONE_MS = 300;
    static constexpr DWORD FAST_TONE_MS = 160;
    // The silence after every tone.
    static constexpr DWORD GAP_MS = 25;

    void OnSlowReplay() { Replay(SLOW_TONE_MS); }
    void OnReplay() { Replay(NORMAL_TONE_MS); }
    void OnFastReplay() { Replay(FAST_TONE_MS); }

    void OnStartTimer(UINT_PTR nIDEvent);
    BOOL OnHelpRequest(HELPINFO* pHelpInfo);
    void OnAbout();
    void OnSurfaceTap(UINT nFlags, CPoint point);

    DECLARE_ROUTING()

private:
    void AppendKey(char key);
    void Replay(DWORD nToneMs);
    // Sets the display's text; with bRepaint it is painted before this returns.
    void ShowOnDisplay(const CString& strText, bool bRepaint);

    CTipStrings m_tips;
    CString m_strDialed;
    CDtmfPlayer m_player;
};
