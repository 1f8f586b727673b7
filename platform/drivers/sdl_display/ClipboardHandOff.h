// The clipboard outliving the program on X11.
//
// An X11 clipboard is held by the program that copied, so it goes when that program
// ends, unless a clipboard manager takes it over: the program asks the manager, the
// owner of the CLIPBOARD_MANAGER selection, to convert that selection to SAVE_TARGETS;
// the manager then fetches the clipboard's text from the program, as any program would,
// and answers once it holds it (as GTK and Qt programs do on exit). SDL answers the
// manager's requests in its event handling, so the program pumps SDL's events while it
// waits for the answer, for a bounded time.
#pragma once

struct _XDisplay;

// Right after the program copied: the window through which SDL holds the clipboard, to
// know at exit whether the clipboard is still the program's. 0 when it is not held.
unsigned long ClipboardOwner(_XDisplay* pDisplay);

// Before the program ends: when the clipboard is still held by ownerWindow and a
// clipboard manager runs, hands the clipboard to it, waiting at most HAND_OFF_MS.
void HandClipboardToManager(_XDisplay* pDisplay, unsigned long ownerWindow);

constexpr int HAND_OFF_MS = 1000;
