// The ATK objects of the screen reader's tree: one per node the window system described,
// with the application at the root.
//
// Every node is a TqAccessible (AtkComponent: its extents and focus); push buttons add
// AtkAction ("click"), texts and labels AtkText, frames and dialogs AtkWindow. A
// top-level window's last children are notifications, one per announcement, the newest
// showing.
#pragma once

#include "platform/access/AccessBridge.h"

#include <atk/atk.h>

#include <string>
#include <vector>

struct CAtkNode {
    ACCESS_NODE node;
    AtkObject* pObject{nullptr}; // one reference, the node's
    CAtkNode* pParent{nullptr};  // the application's node for a top-level window
    std::vector<CAtkNode*> children;
    std::string strKeyBinding; // UTF-8, kept for AtkAction's answer
    std::string strText;       // UTF-8: a text's or label's contents
    CAccessHost* pHost{nullptr};
    bool bApplication{false};
    bool bNotification{false};
};

// A new object for pNode, of the type its role needs; pNode->pObject takes its reference.
void CreateAtkObject(CAtkNode* pNode);
// The object forgets its node, which is going; it answers as defunct from now on.
void DetachAtkObject(CAtkNode* pNode);
// The node of one of our objects, or nullptr.
CAtkNode* NodeOfObject(AtkObject* pObject);
AtkRole AtkRoleOf(const CAtkNode& node);
void RegisterAtkTypes();
// The top-level window a node lies in (itself for one), or nullptr for the application.
const CAtkNode* TopLevelOf(const CAtkNode* pNode);
