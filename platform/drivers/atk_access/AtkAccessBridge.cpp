// Each call of the window system becomes the ATK signals a screen reader listens for:
// children-changed when nodes come and go, AtkWindow's create, activate, deactivate and
// destroy for top-level windows, state-change for focus and the other states, text-remove
// and text-insert for a text's changes, and a notification's showing for an announcement.
#include "platform/drivers/atk_access/AtkAccessBridge.h"

#include "platform/drivers/atk_access/AtkObjects.h"
#include "platform/drivers/atk_access/AtkToolkit.h"
#include "platform/drivers/atk_access/MainContextWait.h"
#include "platform/string/Utf8.h"

#include <atk-bridge.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

namespace {

// The notifications a window keeps: enough for a reader that lags a few behind.
constexpr std::size_t KEPT_NOTIFICATIONS = 8;

// The object's address is read first, because DetachAtkObject clears pGone->pObject. Detaching
// comes before the unref: if the bus still holds a reference, the object lives on, but without a
// pointer to a node that is about to be freed.
void Release(CAtkNode* pGone) {
    AtkObject* pObject = pGone->pObject;
    DetachAtkObject(pGone);
    g_object_unref(pObject);
}

// Keeps a tree of CAtkNode that mirrors the window system's nodes. A call first brings the tree up
// to date and then emits the signals, so a listener that asks back from inside a signal reads the
// new state. Parents must be added before their children, and a window's bActive must be set by
// OnChanged before OnActivated reports it.
class CAtkAccessBridge final : public CAccessBridge {
public:
    explicit CAtkAccessBridge(CAccessHost& host);

    void OnAdded(const ACCESS_NODE& node) override;
    void OnChanged(const ACCESS_NODE& node) override;
    void OnRemoved(ACCESS_ID id) override;
    void OnFocus(ACCESS_ID id) override;
    void OnActivated(ACCESS_ID top) override;
    void Announce(ACCESS_ID top, std::u16string_view text) override;
    bool OnKey(const ACCESS_KEY& key) override;
    int PrepareWait(std::vector<pollfd>& fds, int nTimeoutMs) override {
        return m_wait.Prepare(fds, nTimeoutMs);
    }
    bool FinishWait(std::span<const pollfd> fds) override { return m_wait.Finish(fds); }

    AtkObject* Root() { return m_application.pObject; }

private:
    CAtkNode* Find(ACCESS_ID id);
    void AddChild(CAtkNode* pParent, CAtkNode* pChild);
    void RemoveChild(CAtkNode* pChild);
    void NotifyStates(CAtkNode& node, const ACCESS_NODE& was);
    void ChangeText(CAtkNode& node, const std::string& strText);

    CMainContextWait m_wait;
    CAccessHost& m_host;
    // The root of the tree. It is not in m_nodes, so Find does not return it; a node whose parent
    // is 0 is hung here instead.
    CAtkNode m_application;
    // Owns the nodes. Their addresses stay fixed while the map changes, which matters because the
    // ATK objects and the parents' children lists hold plain pointers to them.
    std::map<ACCESS_ID, std::unique_ptr<CAtkNode>> m_nodes;
    // By their window, oldest first: each announcement is a notification of its own, so a
    // reader that asks for its text late still finds that announcement's.
    std::map<ACCESS_ID, std::deque<std::unique_ptr<CAtkNode>>> m_notifications;
    // An id and not a pointer, so it may name a node that is not in the tree; Find then gives
    // nullptr.
    ACCESS_ID m_focus{0};
    // Set once and not reset, so the application keeps its name after its first window closes.
    bool m_bNamed{false};
};

// bApplication must be set before CreateAtkObject, which picks the object's type and role from it.
CAtkAccessBridge::CAtkAccessBridge(CAccessHost& host) : m_host(host) {
    m_application.bApplication = true;
    m_application.pHost = &host;
    CreateAtkObject(&m_application);
}

CAtkNode* CAtkAccessBridge::Find(ACCESS_ID id) {
    auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : it->second.get();
}

// A top-level window's notifications stay its last children.
void CAtkAccessBridge::AddChild(CAtkNode* pParent, CAtkNode* pChild) {
    // A new child goes in front of the first notification. In a window that holds A, B and one
    // notification, a child C gets index 2 and the notification moves to 3; a new notification
    // would go to the end, at index 3.
    pChild->pParent = pParent;
    auto& children = pParent->children;
    auto at = children.end();
    if (!pChild->bNotification)
        at = std::find_if(children.begin(), children.end(),
                          [](const CAtkNode* p) { return p->bNotification; });
    // Taken before the insert, which makes the iterator invalid.
    const gint nIndex = gint(at - children.begin());
    children.insert(at, pChild);
    // The object's class does not override ATK's get_parent, so ATK's own parent pointer has to be
    // set beside pParent.
    atk_object_set_parent(pChild->pObject, pParent->pObject);
    g_signal_emit_by_name(pParent->pObject, "children-changed::add", nIndex, pChild->pObject);
}

// Must run before Release, since the signal needs the child's object. The index is the one the
// child had before it was erased, and the signal goes out when the list no longer holds it.
void CAtkAccessBridge::RemoveChild(CAtkNode* pChild) {
    CAtkNode* pParent = pChild->pParent;
    if (!pParent) return;
    auto& children = pParent->children;
    const auto it = std::find(children.begin(), children.end(), pChild);
    if (it == children.end()) return;
    const gint nIndex = gint(it - children.begin());
    children.erase(it);
    g_signal_emit_by_name(pParent->pObject, "children-changed::remove", nIndex, pChild->pObject);
}

void CAtkAccessBridge::OnAdded(const ACCESS_NODE& node) {
    CAtkNode* pParent = node.parent ? Find(node.parent) : &m_application;
    // A node with an unknown parent, or with an id already in the tree, is ignored.
    if (!pParent || Find(node.id)) return;
    auto pNode = std::make_unique<CAtkNode>();
    // The description is copied before CreateAtkObject, which chooses the GObject type by the role
    // found there.
    pNode->node = node;
    pNode->pHost = &m_host;
    pNode->strKeyBinding = Utf16ToUtf8(node.keyBinding);
    pNode->strText = Utf16ToUtf8(node.text);
    CreateAtkObject(pNode.get());
    atk_object_set_name(pNode->pObject, Utf16ToUtf8(node.name).c_str());
    // Kept because pNode is empty once it has moved into the map.
    CAtkNode* pAdded = pNode.get();
    m_nodes.emplace(node.id, std::move(pNode));
    // The program is called what its first window is.
    if (node.parent == 0 && !m_bNamed) {
        atk_object_set_name(m_application.pObject, Utf16ToUtf8(node.name).c_str());
        m_bNamed = true;
    }
    AddChild(pParent, pAdded);
    // The window is announced as created after it has become the application's child, so a
    // listener can already find it in the tree.
    if (node.parent == 0) g_signal_emit_by_name(pAdded->pObject, "create");
}

void CAtkAccessBridge::NotifyStates(CAtkNode& node, const ACCESS_NODE& was) {
    AtkObject* pObject = node.pObject;
    const ACCESS_NODE& now = node.node;
    // One flag of the window system stands for two ATK states, here and for bShowing below;
    // RefStateSet pairs them in the same way, so signals and answers agree.
    if (now.bEnabled != was.bEnabled) {
        atk_object_notify_state_change(pObject, ATK_STATE_ENABLED, now.bEnabled);
        atk_object_notify_state_change(pObject, ATK_STATE_SENSITIVE, now.bEnabled);
    }
    if (now.bShowing != was.bShowing) {
        atk_object_notify_state_change(pObject, ATK_STATE_VISIBLE, now.bShowing);
        atk_object_notify_state_change(pObject, ATK_STATE_SHOWING, now.bShowing);
    }
    if (now.bActive != was.bActive) {
        atk_object_notify_state_change(pObject, ATK_STATE_ACTIVE, now.bActive);
        // Its activation follows from OnActivated.
        if (now.parent == 0 && !now.bActive) g_signal_emit_by_name(pObject, "deactivate");
    }
}

// The part that differs between the old text and the new goes, then the new part comes.
void CAtkAccessBridge::ChangeText(CAtkNode& node, const std::string& strText) {
    // A copy, since node.strText is replaced before the removed part is cut out of the old text.
    const std::string strOld = node.strText;
    if (strOld == strText) return;
    // Lengths and offsets count characters, not bytes, as AtkText does. From "12.5" to "12.75" the
    // common prefix is 3: "5" is removed at 3 with length 1, then "75" is inserted at 3 with
    // length 2. A common ending is not looked for.
    const glong nOld = g_utf8_strlen(strOld.c_str(), -1), nNew = g_utf8_strlen(strText.c_str(), -1);
    glong nPrefix = 0;
    while (nPrefix < nOld && nPrefix < nNew &&
           g_utf8_get_char(g_utf8_offset_to_pointer(strOld.c_str(), nPrefix)) ==
               g_utf8_get_char(g_utf8_offset_to_pointer(strText.c_str(), nPrefix)))
        ++nPrefix;
    // Stored before either signal, so a listener that reads the text during text-remove already
    // gets the new one.
    node.strText = strText;
    if (nOld > nPrefix) {
        gchar* pszGone = g_utf8_substring(strOld.c_str(), nPrefix, nOld);
        g_signal_emit_by_name(node.pObject, "text-remove::system", gint(nPrefix), gint(nOld - nPrefix),
                              pszGone);
        g_free(pszGone);
    }
    if (nNew > nPrefix) {
        gchar* pszCome = g_utf8_substring(strText.c_str(), nPrefix, nNew);
        g_signal_emit_by_name(node.pObject, "text-insert::system", gint(nPrefix), gint(nNew - nPrefix),
                              pszCome);
        g_free(pszCome);
    }
}

void CAtkAccessBridge::OnChanged(const ACCESS_NODE& node) {
    CAtkNode* pNode = Find(node.id);
    if (!pNode) return;
    // The old description is kept to compare with; NotifyStates and the bounds check below signal
    // just what differs from it.
    const ACCESS_NODE was = pNode->node;
    pNode->node = node;
    pNode->node.bFocused = was.bFocused; // focus moves by OnFocus alone
    pNode->strKeyBinding = Utf16ToUtf8(node.keyBinding);
    if (node.name != was.name) atk_object_set_name(pNode->pObject, Utf16ToUtf8(node.name).c_str());
    ChangeText(*pNode, Utf16ToUtf8(node.text));
    NotifyStates(*pNode, was);
    if (node.rect.left != was.rect.left || node.rect.top != was.rect.top ||
        node.rect.right != was.rect.right || node.rect.bottom != was.rect.bottom) {
        // ATK wants a position and a size: edges 10, 20, 110, 50 become x 10, y 20, width 100,
        // height 30.
        AtkRectangle rect{node.rect.left, node.rect.top, node.rect.right - node.rect.left,
                          node.rect.bottom - node.rect.top};
        g_signal_emit_by_name(pNode->pObject, "bounds-changed", &rect);
    }
}

void CAtkAccessBridge::OnRemoved(ACCESS_ID id) {
    auto it = m_nodes.find(id);
    if (it == m_nodes.end()) return;
    CAtkNode* pNode = it->second.get();
    if (m_focus == id) m_focus = 0;
    // Signalled while the object still has its node and its place in the tree. The order from here
    // on matters: signals, then removal from the parent, then Release, and the node's memory last.
    atk_object_notify_state_change(pNode->pObject, ATK_STATE_DEFUNCT, TRUE);
    if (pNode->node.parent == 0) g_signal_emit_by_name(pNode->pObject, "destroy");
    RemoveChild(pNode);
    // The bus may hold the objects a while longer; they no longer answer for the node.
    if (auto notes = m_notifications.find(id); notes != m_notifications.end()) {
        // Each note is detached before the erase frees its node. They are not taken out of the
        // window's children one by one, as that list goes with the window.
        for (auto& pNote : notes->second)
            Release(pNote.get());
        m_notifications.erase(notes);
    }
    Release(pNode);
    m_nodes.erase(it);
}

void CAtkAccessBridge::OnFocus(ACCESS_ID id) {
    // When the same id comes twice, the old node is not cleared, but the focused state is
    // signalled again. An id that is not in the tree takes the focus from the old node and gives
    // it to none.
    if (CAtkNode* pOld = Find(m_focus); pOld && m_focus != id) {
        pOld->node.bFocused = false;
        atk_object_notify_state_change(pOld->pObject, ATK_STATE_FOCUSED, FALSE);
    }
    m_focus = id;
    CAtkNode* pNode = Find(id);
    if (!pNode) return;
    pNode->node.bFocused = true;
    atk_object_notify_state_change(pNode->pObject, ATK_STATE_FOCUSED, TRUE);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(pNode->pObject);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void CAtkAccessBridge::OnActivated(ACCESS_ID top) {
    // The stored bActive decides: an activation for a window not marked active is dropped.
    if (CAtkNode* pNode = Find(top); pNode && pNode->node.bActive)
        g_signal_emit_by_name(pNode->pObject, "activate");
}

// A new notification shows with the text; the one before it hides, and the oldest goes
// once the window keeps more than a reader could still be asking about.
void CAtkAccessBridge::Announce(ACCESS_ID top, std::u16string_view text) {
    CAtkNode* pTop = Find(top);
    if (!pTop) return;
    auto& notes = m_notifications[top];
    if (!notes.empty() && notes.back()->node.bShowing) {
        notes.back()->node.bShowing = false;
        atk_object_notify_state_change(notes.back()->pObject, ATK_STATE_SHOWING, FALSE);
    }
    // Room is made before the new one is added: with 8 kept, the ninth announcement drops the
    // first, leaving 7, and then brings the count back to 8.
    if (notes.size() >= KEPT_NOTIFICATIONS) {
        RemoveChild(notes.front().get());
        Release(notes.front().get());
        notes.pop_front();
    }
    auto pNote = std::make_unique<CAtkNode>();
    pNote->bNotification = true;
    pNote->pHost = &m_host;
    pNote->strText = Utf16ToUtf8(text);
    CreateAtkObject(pNote.get());
    // The text is given as the object's name because a notification's type has no AtkText.
    atk_object_set_name(pNote->pObject, pNote->strText.c_str());
    AddChild(pTop, pNote.get());
    // Set after the note is in the tree, so the showing signal comes from an object the listener
    // has been told of.
    pNote->node.bShowing = true;
    atk_object_notify_state_change(pNote->pObject, ATK_STATE_SHOWING, TRUE);
    notes.push_back(std::move(pNote));
}

bool CAtkAccessBridge::OnKey(const ACCESS_KEY& key) {
    AtkKeyEventStruct event{};
    event.type = key.bPress ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.nModifiers;
    event.keyval = key.nKeySym;
    // A local copy gives the event a writable string; it lasts until this call returns, so a
    // listener must not keep the pointer. The length is in bytes.
    std::string strText = key.text;
    event.string = strText.data();
    event.length = gint(strText.size());
    event.keycode = static_cast<guint16>(key.nHardwareCode);
    event.timestamp = key.nTimeMs;
    return OfferKeyToListeners(event);
}

} // namespace

CAccessBridge* TonquilCreateAtkBridge(CAccessHost* pHost) {
    if (!pHost) return nullptr;
    RegisterAtkTypes();
    auto pBridge = std::make_unique<CAtkAccessBridge>(*pHost);
    // The root and the listener functions must be in place before atk-bridge starts, since it asks
    // ATK for them while it initialises.
    InstallAtkToolkit(pBridge->Root());
    if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return nullptr;
    // From here the caller owns the bridge.
    return pBridge.release();
}
