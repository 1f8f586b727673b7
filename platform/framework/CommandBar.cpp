/*
 * Passes both calls on as messages to the bar's window; the labels travel as a count and a
 * pointer.
 */
#include "platform/framework/CommandBar.h"

#include "platform/window/ControlMessages.h"

BOOL CCommandBar::LoadToolBar(UINT nIDResource) {
    return static_cast<BOOL>(SendMessage(TB_LOADRESOURCE, nIDResource));
}

void CCommandBar::SetLabels(std::span<const COMMAND_LABEL> labels) {
    SendMessage(TB_SETLABELS, static_cast<WPARAM>(labels.size()), reinterpret_cast<LPARAM>(labels.data()));
}
