// Whether the person asked to close a window while a handler kept the dialog's thread
// busy (a replay between its tones), and the message loop has not yet taken the close.
//
// Until it does, the rest of the handler's work runs out at once and unseen and unheard:
// Sleep returns, no new sound starts and no window is painted, so the window closes
// within moments however long the handler meant to run (a replay of hundreds of keys).
#pragma once

bool IsClosePending();
void SetClosePending(bool bPending);
