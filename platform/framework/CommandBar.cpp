#include "platform/framework/CommandBar.h"

#include "platform/window/ControlMessages.h"

BOOL CCommandBar::LoadToolBar(UINT nIDResource) {
    return static_cast<BOOL>(SendMessage(TB_LOADRESOURCE, nIDResource));
}
