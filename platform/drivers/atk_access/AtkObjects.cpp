// GObject types in C++: the instance holds a pointer to its CAtkNode, which the bridge
// owns; the object never frees it.
#include "platform/drivers/atk_access/AtkObjects.h"

#include <glib.h>

#include <algorithm>

namespace {

// The ATK parent comes first, as GObject's casts need. The types below add no fields of their own,
// so an object of any of them can be read as a TqAccessible.
struct TqAccessible {
    AtkObject parent;
    // Null between creation and CreateAtkObject's assignment, and again after DetachAtkObject; the
    // functions below must cope with that.
    CAtkNode* pNode;
};
struct TqAccessibleClass {
    AtkObjectClass parent_class;
};
struct TqButton {
    TqAccessible parent;
};
struct TqButtonClass {
    TqAccessibleClass parent_class;
};
struct TqText {
    TqAccessible parent;
};
struct TqTextClass {
    TqAccessibleClass parent_class;
};
struct TqWindow {
    TqAccessible parent;
};
struct TqWindowClass {
    TqAccessibleClass parent_class;
};

void ComponentInit(AtkComponentIface* pIface);
void ActionInit(AtkActionIface* pIface);
void TextInit(AtkTextIface* pIface);
// AtkWindow consists of signals, so there is nothing to fill in; implementing it is what lets the
// bridge emit "create" or "activate" on these objects.
void WindowInit(AtkWindowIface*) {}

// The macro declares the init functions defined further down and sets tq_accessible_parent_class,
// which RefStateSet calls through. The three types after it derive from this one and so inherit
// AtkComponent.
G_DEFINE_TYPE_WITH_CODE(TqAccessible, tq_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInit))
G_DEFINE_TYPE_WITH_CODE(TqButton, tq_button, tq_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInit))
G_DEFINE_TYPE_WITH_CODE(TqText, tq_text, tq_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInit))
G_DEFINE_TYPE_WITH_CODE(TqWindow, tq_window, tq_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, WindowInit))

CAtkNode* NodeOf(gpointer pObject) {
    // Two cases end in nullptr: an object of a foreign type, and one of ours whose node has gone.
    return G_TYPE_CHECK_INSTANCE_TYPE(pObject, tq_accessible_get_type())
               ? reinterpret_cast<TqAccessible*>(pObject)->pNode
               : nullptr;
}

// AtkObject.

gint GetNChildren(AtkObject* pObject) {
    const CAtkNode* pNode = NodeOf(pObject);
    return pNode ? gint(pNode->children.size()) : 0;
}

// The caller receives a reference of its own and must drop it; the node's reference stays
// untouched. An index out of range gives nullptr.
AtkObject* RefChild(AtkObject* pObject, gint i) {
    const CAtkNode* pNode = NodeOf(pObject);
    if (!pNode || i < 0 || std::size_t(i) >= pNode->children.size()) return nullptr;
    return ATK_OBJECT(g_object_ref(pNode->children[std::size_t(i)]->pObject));
}

// Searches the same list from which AddChild and RemoveChild take the index they signal, so the
// numbers agree. The application and a detached object answer -1.
gint GetIndexInParent(AtkObject* pObject) {
    const CAtkNode* pNode = NodeOf(pObject);
    if (!pNode || !pNode->pParent) return -1;
    const auto& siblings = pNode->pParent->children;
    const auto it = std::find(siblings.begin(), siblings.end(), pNode);
    return it == siblings.end() ? -1 : gint(it - siblings.begin());
}

AtkStateSet* RefStateSet(AtkObject* pObject) {
    // The parent class makes the set, and the caller owns the reference returned.
    AtkStateSet* pSet = ATK_OBJECT_CLASS(tq_accessible_parent_class)->ref_state_set(pObject);
    const CAtkNode* pNode = NodeOf(pObject);
    if (!pNode) {
        atk_state_set_add_state(pSet, ATK_STATE_DEFUNCT);
        return pSet;
    }
    // The application's node is not described by the window system, so its flags say nothing.
    if (pNode->bApplication) return pSet;
    const ACCESS_NODE& node = pNode->node;
    if (node.bEnabled) {
        atk_state_set_add_state(pSet, ATK_STATE_ENABLED);
        atk_state_set_add_state(pSet, ATK_STATE_SENSITIVE);
    }
    if (node.bShowing) {
        atk_state_set_add_state(pSet, ATK_STATE_VISIBLE);
        atk_state_set_add_state(pSet, ATK_STATE_SHOWING);
    }
    if (node.bFocusable) atk_state_set_add_state(pSet, ATK_STATE_FOCUSABLE);
    if (node.bFocused) atk_state_set_add_state(pSet, ATK_STATE_FOCUSED);
    if (node.bModal) atk_state_set_add_state(pSet, ATK_STATE_MODAL);
    if (node.bActive) atk_state_set_add_state(pSet, ATK_STATE_ACTIVE);
    // A label has AtkText too but does not get these two states.
    if (node.role == ACCESS_ROLE::Text) {
        atk_state_set_add_state(pSet, ATK_STATE_READ_ONLY);
        atk_state_set_add_state(pSet, ATK_STATE_SINGLE_LINE);
    }
    return pSet;
}

void tq_accessible_init(TqAccessible* pSelf) { pSelf->pNode = nullptr; }

// Buttons, texts and windows inherit these four functions, which is why their own class_init
// functions are empty.
void tq_accessible_class_init(TqAccessibleClass* pClass) {
    AtkObjectClass* pAtk = ATK_OBJECT_CLASS(pClass);
    pAtk->get_n_children = GetNChildren;
    pAtk->ref_child = RefChild;
    pAtk->get_index_in_parent = GetIndexInParent;
    pAtk->ref_state_set = RefStateSet;
}
void tq_button_init(TqButton*) {}
void tq_button_class_init(TqButtonClass*) {}
void tq_text_init(TqText*) {}
void tq_text_class_init(TqTextClass*) {}
void tq_window_init(TqWindow*) {}
void tq_window_class_init(TqWindowClass*) {}

// AtkComponent: rectangles are kept in the top-level window's client pixels.

void GetExtents(AtkComponent* pComponent, gint* pX, gint* pY, gint* pWidth, gint* pHeight,
                AtkCoordType coords) {
    // The outputs are zeroed before the early return, so a detached object or the application
    // reports an empty rectangle at 0, 0.
    const CAtkNode* pNode = NodeOf(pComponent);
    *pX = *pY = *pWidth = *pHeight = 0;
    if (!pNode || pNode->bApplication) return;
    RECT rc = pNode->node.rect;
    if (pNode->bNotification) rc = RECT{};
    *pWidth = rc.right - rc.left;
    *pHeight = rc.bottom - rc.top;
    // What has to be added to window coordinates. It stays 0 for window coordinates, and also for
    // a direct child of a top-level window, whose rectangle is already relative to that window.
    // With a parent at left 10, a child at left 30 gets origin -10 and answers x = 20.
    POINT origin{};
    if (coords == ATK_XY_SCREEN) {
        if (const CAtkNode* pTop = TopLevelOf(pNode); pTop && pNode->pHost)
            origin = pNode->pHost->ScreenOrigin(pTop->node.id);
    } else if (coords == ATK_XY_PARENT && pNode->pParent && !pNode->pParent->bApplication &&
               pNode->pParent->node.parent != 0) {
        origin = POINT{-pNode->pParent->node.rect.left, -pNode->pParent->node.rect.top};
    }
    *pX = origin.x + rc.left;
    *pY = origin.y + rc.top;
}

gboolean GrabFocus(AtkComponent* pComponent) {
    const CAtkNode* pNode = NodeOf(pComponent);
    // A notification is the bridge's own and has no node in the window system to focus. The flag
    // bFocused is not touched here; it changes in OnFocus.
    return pNode && pNode->pHost && !pNode->bNotification && pNode->pHost->Focus(pNode->node.id);
}

AtkLayer GetLayer(AtkComponent* pComponent) {
    const CAtkNode* pNode = NodeOf(pComponent);
    return pNode && pNode->node.parent == 0 ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

void ComponentInit(AtkComponentIface* pIface) {
    pIface->get_extents = GetExtents;
    pIface->grab_focus = GrabFocus;
    pIface->get_layer = GetLayer;
}

// AtkAction: one action, a click.

constexpr char CLICK[] = "click";

// An index other than 0 or a detached object answers FALSE; otherwise the answer is the host's.
gboolean DoAction(AtkAction* pAction, gint i) {
    const CAtkNode* pNode = NodeOf(pAction);
    return i == 0 && pNode && pNode->pHost && pNode->pHost->Press(pNode->node.id);
}
gint GetNActions(AtkAction*) { return 1; }
const gchar* GetActionName(AtkAction*, gint i) { return i == 0 ? CLICK : nullptr; }
const gchar* GetKeyBinding(AtkAction* pAction, gint i) {
    const CAtkNode* pNode = NodeOf(pAction);
    // The pointer leads into the node's own string, so the caller must not free it, and it holds
    // until the node changes or goes.
    return i == 0 && pNode ? pNode->strKeyBinding.c_str() : nullptr;
}

void ActionInit(AtkActionIface* pIface) {
    pIface->do_action = DoAction;
    pIface->get_n_actions = GetNActions;
    pIface->get_name = GetActionName;
    pIface->get_localized_name = GetActionName;
    pIface->get_keybinding = GetKeyBinding;
}

// AtkText: offsets count characters; the whole text is one line.

const std::string& TextOf(gpointer pText) {
    // Static, so that a reference can be returned when there is no node.
    static const std::string none;
    const CAtkNode* pNode = NodeOf(pText);
    return pNode ? pNode->strText : none;
}

glong CharacterCount(const std::string& text) { return g_utf8_strlen(text.c_str(), glong(text.size())); }

// A negative or too large end means the end of the text, and a negative start means 0. For
// "12.75", (3, -1) gives "75" and (4, 2) gives "". Each path returns a new string which the caller
// frees with g_free.
gchar* GetText(AtkText* pText, gint nStart, gint nEnd) {
    const std::string& text = TextOf(pText);
    const glong nCount = CharacterCount(text);
    if (nEnd < 0 || nEnd > nCount) nEnd = gint(nCount);
    if (nStart < 0) nStart = 0;
    if (nStart >= nEnd) return g_strdup("");
    return g_utf8_substring(text.c_str(), nStart, nEnd);
}

gint GetCharacterCount(AtkText* pText) { return gint(CharacterCount(TextOf(pText))); }
// Reported behind the last character: 5 for "12.75".
gint GetCaretOffset(AtkText* pText) { return GetCharacterCount(pText); }

gunichar GetCharacterAtOffset(AtkText* pText, gint nOffset) {
    const std::string& text = TextOf(pText);
    // The end itself is outside: in "12.75" offset 4 is "5" and offset 5 gives 0. The check also
    // keeps the pointer walk below within the string.
    if (nOffset < 0 || nOffset >= CharacterCount(text)) return 0;
    return g_utf8_get_char(g_utf8_offset_to_pointer(text.c_str(), nOffset));
}

// Offset and granularity have no influence: "12.75" comes back whole, with start 0 and end 5,
// whichever character is asked about.
gchar* GetStringAtOffset(AtkText* pText, gint, AtkTextGranularity, gint* pStart, gint* pEnd) {
    *pStart = 0;
    *pEnd = GetCharacterCount(pText);
    return GetText(pText, 0, -1);
}

// The older form of the same question; its boundary is ignored as well.
gchar* GetTextAtOffset(AtkText* pText, gint nOffset, AtkTextBoundary, gint* pStart, gint* pEnd) {
    return GetStringAtOffset(pText, nOffset, ATK_TEXT_GRANULARITY_LINE, pStart, pEnd);
}

gint GetNSelections(AtkText*) { return 0; }

void TextInit(AtkTextIface* pIface) {
    pIface->get_text = GetText;
    pIface->get_character_count = GetCharacterCount;
    pIface->get_caret_offset = GetCaretOffset;
    pIface->get_character_at_offset = GetCharacterAtOffset;
    pIface->get_string_at_offset = GetStringAtOffset;
    pIface->get_text_at_offset = GetTextAtOffset;
    pIface->get_n_selections = GetNSelections;
}

GType TypeFor(const CAtkNode& node) {
    // The flags are asked before the role, because the bridge does not fill in a role for these
    // nodes.
    if (node.bApplication || node.bNotification) return tq_accessible_get_type();
    switch (node.node.role) {
    case ACCESS_ROLE::PushButton:
        return tq_button_get_type();
    case ACCESS_ROLE::Text:
    case ACCESS_ROLE::Label:
        return tq_text_get_type();
    case ACCESS_ROLE::Frame:
    case ACCESS_ROLE::Dialog:
        return tq_window_get_type();
    default:
        return tq_accessible_get_type();
    }
}

} // namespace

// Follows the same order as TypeFor, flags first. The switch has no default, so a compiler that
// checks enum switches can point out a role without a case; a value outside the enum ends as
// unknown.
AtkRole AtkRoleOf(const CAtkNode& node) {
    if (node.bApplication) return ATK_ROLE_APPLICATION;
    if (node.bNotification) return ATK_ROLE_NOTIFICATION;
    switch (node.node.role) {
    case ACCESS_ROLE::Frame:
        return ATK_ROLE_FRAME;
    case ACCESS_ROLE::Dialog:
        return ATK_ROLE_DIALOG;
    case ACCESS_ROLE::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case ACCESS_ROLE::Text:
        return ATK_ROLE_TEXT;
    case ACCESS_ROLE::Label:
        return ATK_ROLE_LABEL;
    case ACCESS_ROLE::Icon:
        return ATK_ROLE_ICON;
    case ACCESS_ROLE::ToolBar:
        return ATK_ROLE_TOOL_BAR;
    }
    return ATK_ROLE_UNKNOWN;
}

void CreateAtkObject(CAtkNode* pNode) {
    AtkObject* pObject = ATK_OBJECT(g_object_new(TypeFor(*pNode), nullptr));
    // The object keeps this address, so the node must not move in memory afterwards. The initial
    // reference from g_object_new becomes the node's.
    reinterpret_cast<TqAccessible*>(pObject)->pNode = pNode;
    pObject->role = AtkRoleOf(*pNode);
    pNode->pObject = pObject;
}

CAtkNode* NodeOfObject(AtkObject* pObject) { return NodeOf(pObject); }

// Cuts the link in both directions but drops no reference: the caller must have saved pObject to
// unref it, as Release does. A second call does nothing.
void DetachAtkObject(CAtkNode* pNode) {
    if (!pNode->pObject) return;
    reinterpret_cast<TqAccessible*>(pNode->pObject)->pNode = nullptr;
    pNode->pObject = nullptr;
}

const CAtkNode* TopLevelOf(const CAtkNode* pNode) {
    // Climbs until the parent is the application. A notification leads to the window it was
    // announced in.
    while (pNode && pNode->pParent && !pNode->pParent->bApplication)
        pNode = pNode->pParent;
    return pNode && !pNode->bApplication ? pNode : nullptr;
}

// The types are registered before the bridge starts, so that it finds the interfaces'
// signals when it asks for them by name.
void RegisterAtkTypes() {
    // Taking a class reference registers the type and initialises its class, its parent class and
    // its interfaces. Dropping it again leaves the type registered. TqAccessible needs no line of
    // its own, being the parent of all three.
    g_type_class_unref(g_type_class_ref(tq_button_get_type()));
    g_type_class_unref(g_type_class_ref(tq_text_get_type()));
    g_type_class_unref(g_type_class_ref(tq_window_get_type()));
}
