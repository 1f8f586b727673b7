/*
 * Reports windows to the accessibility bridge as a tree of nodes, and carries the bridge's press
 * and focus requests back to the windows. Each event looks up the window's record and builds a
 * fresh node from its present state; no node is kept here. Nothing under a top-level window is
 * reported until OnShown marks that window exported and adds its whole tree. Two maps keyed by
 * window hold what the records lack: a tool bar's commands and tips, and the display text last
 * announced. Changed display text usually waits for OnIdle before it is spoken, while its node is
 * updated at once.
 */
#include "platform/window/AccessObserver.h"

#include "platform/access/Announcement.h"
#include "platform/resource/ByteReader.h"
#include "platform/resource/Resources.h"
#include "platform/window/ControlMessages.h"
#include "platform/window/Rect.h"
#include "platform/window/Shortcuts.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr char16_t DISPLAY_NAME[] = u"Display";
constexpr WORD TOOLBAR_VERSION = 1;
constexpr int MAX_BAR_ITEMS = 254; // what an ACCESS_ID has room for

// A tool bar's buttons as the bridge knows them: the commands in order, separators left
// out, each with the tool tip of its image.
struct BAR_STATE {
    WORD wResource{0};
    // Entries in ppTips; a button at or past this index gets no name from it.
    int nTips{0};
    // The pointer that came with TB_SETTOOLTIPS, not a copy: the table must stay alive as long as
    // nodes are built from it.
    const char16_t* const* ppTips{nullptr};
    // A command's index here is also its item number in an ACCESS_ID and its index in ppTips.
    std::vector<UINT> commands;
    bool bAdded{false}; // on the bridge's tree: a bar with no buttons is left off it
    int nFocused{-1};   // the button the keyboard is on while the bar has the focus
};

// The display's text as last announced, and whether a change waits for the idle moment.
struct DISPLAY_STATE {
    // Kept without marks, as the text the next announcement is compared with.
    std::u16string strSpoken;
    bool bPending{false};
};

// The observer and its state outlive every window: a window object with static storage
// may be destroyed by the exit handlers after this file's objects would have been, and
// its destruction is still observed.
std::map<HWND, BAR_STATE>& g_bars = *new std::map<HWND, BAR_STATE>;
// AddTree makes the entry when a display joins the tree, so OnTextSet takes a missing entry to
// mean there is nothing to announce.
std::map<HWND, DISPLAY_STATE>& g_displays = *new std::map<HWND, DISPLAY_STATE>;

// A static's type is a number within the style bits, so it is masked out and compared, not tested
// as a flag. The border is what tells a display from a label of the same type.
bool IsDisplay(const WINDOW_RECORD& window) {
    return window.windowClass == WINDOW_CLASS::Static && (window.dwStyle & WS_BORDER) &&
           (window.dwStyle & SS_TYPEMASK) == SS_LEFTNOWORDWRAP;
}

// The flag sits on the top-level window and covers everything below it. A null pointer gives
// false, so callers can pass the result of Find directly and use the pointer once this returns
// true.
bool IsExported(const WINDOW_RECORD* pWindow) {
    const WINDOW_RECORD* pTop = pWindow ? GetWindowSystem().TopLevelOf(pWindow->hWnd) : nullptr;
    return pTop && pTop->bExported && pWindow->windowClass != WINDOW_CLASS::ToolTip;
}

ACCESS_ROLE RoleOf(const WINDOW_RECORD& window) {
    switch (window.windowClass) {
    case WINDOW_CLASS::Dialog:
        // A dialog without an owner stands on its own, so it is presented as a main window and
        // NodeOf does not call it modal.
        return window.hOwner ? ACCESS_ROLE::Dialog : ACCESS_ROLE::Frame;
    case WINDOW_CLASS::Button:
        return ACCESS_ROLE::PushButton;
    case WINDOW_CLASS::CommandBar:
        return ACCESS_ROLE::ToolBar;
    case WINDOW_CLASS::Static:
        if ((window.dwStyle & SS_TYPEMASK) == SS_ICON) return ACCESS_ROLE::Icon;
        return IsDisplay(window) ? ACCESS_ROLE::Text : ACCESS_ROLE::Label;
    default:
        return window.IsTopLevel() ? ACCESS_ROLE::Frame : ACCESS_ROLE::Label;
    }
}

// The platform separates a static's lines with carriage returns; a reader wants newlines.
std::u16string ReadableText(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& ch : out)
        if (ch == u'\r') ch = u'\n';
    return out;
}

// A virtual key as the desktop's key bindings name it.
std::u16string KeyName(UINT nVirtKey) {
    switch (nVirtKey) {
    case VK_DELETE:
        return u"Delete";
    case VK_BACK:
        return u"BackSpace";
    case VK_RETURN:
        return u"Return";
    case VK_ESCAPE:
        return u"Escape";
    case VK_F1:
        return u"F1";
    default:
        // Letters are given in lower case because Shift is written separately: 'R' with FSHIFT
        // becomes "<Shift>r".
        if (nVirtKey >= 'A' && nVirtKey <= 'Z') return std::u16string(1, char16_t(nVirtKey - 'A' + 'a'));
        if (nVirtKey >= '0' && nVirtKey <= '9') return std::u16string(1, char16_t(nVirtKey));
        return {};
    }
}

// "<Control><Shift>r": the first of the window's shortcuts that sends nCommand.
std::u16string ShortcutFor(std::span<const SHORTCUT> table, UINT nCommand) {
    for (const SHORTCUT& shortcut : table) {
        // A shortcut whose key has no name is passed over, so a later one for the same command can
        // still be found.
        if (shortcut.nCommand != nCommand || KeyName(shortcut.nVirtKey).empty()) continue;
        std::u16string binding;
        if (shortcut.fModifiers & FCONTROL) binding += u"<Control>";
        if (shortcut.fModifiers & FSHIFT) binding += u"<Shift>";
        if (shortcut.fModifiers & FALT) binding += u"<Alt>";
        return binding + KeyName(shortcut.nVirtKey);
    }
    return {};
}

bool IsActive(const WINDOW_RECORD& top) { return GetWindowSystem().ActiveWindow() == top.hWnd; }

ACCESS_NODE NodeOf(const WINDOW_RECORD& window) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.TopLevelOf(window.hWnd);
    ACCESS_NODE node;
    node.id = AccessWindowID(window.hWnd);
    node.parent = window.IsTopLevel() ? 0 : AccessWindowID(window.hParent);
    node.role = RoleOf(window);
    node.rect = window.rect;
    node.bEnabled = window.IsEnabled();
    // The top-level window's visibility counts too, so hiding it changes this value for its
    // children, and ChangeTree has to visit them.
    node.bShowing = window.IsVisible() && pTop && pTop->IsVisible();
    const std::u16string text = ReadableText(window.strText.Str());
    switch (node.role) {
    case ACCESS_ROLE::Text:
        // The display's content goes in text and its name stays fixed, so the name does not change
        // with each key typed. A label's content serves as both.
        node.name = DISPLAY_NAME;
        node.text = text;
        break;
    case ACCESS_ROLE::Label:
        node.name = node.text = text;
        break;
    case ACCESS_ROLE::PushButton:
        node.name = text;
        // A typed character that is a button's caption presses it.
        if (text.size() == 1) node.keyBinding = text;
        node.bFocusable = (window.dwStyle & WS_TABSTOP) != 0;
        // Each top-level window has its own hFocus, even while another window is active, so both
        // conditions are needed.
        node.bFocused = pTop && pTop->hFocus == window.hWnd && IsActive(*pTop);
        break;
    case ACCESS_ROLE::Frame:
    case ACCESS_ROLE::Dialog:
        node.name = text;
        node.bModal = node.role == ACCESS_ROLE::Dialog;
        node.bActive = IsActive(window);
        break;
    default:
        break;
    }
    return node;
}

// nItem must be a valid index into state.commands. The button has no window of its own, so its
// enabled and showing states are those of the bar.
ACCESS_NODE ItemNodeOf(const WINDOW_RECORD& bar, const BAR_STATE& state, int nItem) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.TopLevelOf(bar.hWnd);
    const UINT nCommand = state.commands[std::size_t(nItem)];
    ACCESS_NODE node;
    node.id = AccessItemID(bar.hWnd, nItem);
    node.parent = AccessWindowID(bar.hWnd);
    node.role = ACCESS_ROLE::PushButton;
    // The tips and the resource arrive in separate messages, so the table may be absent or shorter
    // than the list of buttons.
    if (nItem < state.nTips && state.ppTips && state.ppTips[nItem]) node.name = state.ppTips[nItem];
    if (pTop) node.keyBinding = ShortcutFor(pTop->shortcuts, nCommand);
    RECT rcItem{};
    // The rectangle comes relative to the bar, and adding the bar's corner puts it in the same
    // coordinates as the bar's node: a left edge of 5 in a bar at 10 becomes 15.
    if (windows.Send(bar.hWnd, TB_GETRECT, nCommand, reinterpret_cast<LPARAM>(&rcItem)))
        node.rect = OffsetRect(rcItem, bar.rect.left, bar.rect.top);
    node.bEnabled = bar.IsEnabled();
    node.bShowing = bar.IsVisible() && pTop && pTop->IsVisible();
    node.bFocusable = true;
    node.bFocused = pTop && pTop->hFocus == bar.hWnd && state.nFocused == nItem && IsActive(*pTop);
    return node;
}

// The commands of the toolbar resource, separators left out.
std::vector<UINT> BarCommands(WORD wResource) {
    // After a four-word header comes one word for each item, zero being a separator. Items 100, 0,
    // 101 give commands 100 and 101, numbered 0 and 1.
    CByteReader toolbar(FindResource(RT_TOOLBAR, wResource));
    const WORD wVersion = toolbar.Word();
    // These two header words are not used here, but must be read to reach the count.
    toolbar.Word();
    toolbar.Word();
    const WORD nCount = toolbar.Word();
    std::vector<UINT> commands;
    // An unreadable header or another version gives an empty list, and AddBar then leaves the bar
    // off the tree.
    if (toolbar.Failed() || wVersion != TOOLBAR_VERSION) return commands;
    // The limit applies to buttons kept, not to items read, since separators take no item number.
    for (WORD i = 0; i < nCount && !toolbar.Failed() && int(commands.size()) < MAX_BAR_ITEMS; ++i)
        if (const WORD wCommand = toolbar.Word(); wCommand && !toolbar.Failed()) commands.push_back(wCommand);
    return commands;
}

// The bar goes in before its buttons because their nodes name it as parent. It does not check
// bAdded, so a bar already on the tree must go through RemoveBar first.
void AddBar(const WINDOW_RECORD& bar) {
    auto it = g_bars.find(bar.hWnd);
    if (it == g_bars.end() || it->second.commands.empty()) return;
    GetAccessBridge().OnAdded(NodeOf(bar));
    for (int i = 0; i < int(it->second.commands.size()); ++i)
        GetAccessBridge().OnAdded(ItemNodeOf(bar, it->second, i));
    it->second.bAdded = true;
}

// Undoes AddBar in reverse order, buttons before their parent. It counts the buttons from the
// stored commands, so it must run before that list is replaced or erased.
void RemoveBar(HWND hBar) {
    auto it = g_bars.find(hBar);
    if (it == g_bars.end() || !it->second.bAdded) return;
    for (int i = int(it->second.commands.size()) - 1; i >= 0; --i)
        GetAccessBridge().OnRemoved(AccessItemID(hBar, i));
    GetAccessBridge().OnRemoved(AccessWindowID(hBar));
    it->second.bAdded = false;
}

// Tells whether this window has a node, provided its top-level window is exported. It does not
// check that itself, so event handlers call IsExported first.
bool IsAdded(const WINDOW_RECORD& window) {
    if (window.windowClass == WINDOW_CLASS::ToolTip) return false;
    if (window.windowClass != WINDOW_CLASS::CommandBar) return true;
    auto it = g_bars.find(window.hWnd);
    return it != g_bars.end() && it->second.bAdded;
}

// Parents are added before their children. A tool bar is handed to AddBar, since its children on
// the tree are buttons and not windows.
void AddTree(const WINDOW_RECORD& window) {
    if (window.windowClass == WINDOW_CLASS::ToolTip) return;
    if (window.windowClass == WINDOW_CLASS::CommandBar) {
        AddBar(window);
        return;
    }
    GetAccessBridge().OnAdded(NodeOf(window));
    // The text already there becomes the starting point, so the first announcement is worked out
    // against it and not against an empty display.
    if (IsDisplay(window)) g_displays[window.hWnd].strSpoken = WithoutMarks(window.strText.Str());
    for (HWND hChild : window.children)
        if (const WINDOW_RECORD* pChild = GetWindowSystem().Find(hChild)) AddTree(*pChild);
}

// Goes down the tree because a child's node also depends on its top-level window, through
// visibility and the active state.
void ChangeTree(const WINDOW_RECORD& window) {
    if (!IsAdded(window)) return;
    GetAccessBridge().OnChanged(NodeOf(window));
    for (HWND hChild : window.children)
        if (const WINDOW_RECORD* pChild = GetWindowSystem().Find(hChild)) ChangeTree(*pChild);
}

void Announce(const WINDOW_RECORD& display, DISPLAY_STATE& state) {
    const std::u16string text(display.strText.Str());
    const std::u16string phrase = DisplayAnnouncement(state.strSpoken, text);
    // Updated even when the phrase turns out empty, so the next comparison starts from the text
    // now on the display.
    state.strSpoken = WithoutMarks(text);
    state.bPending = false;
    if (phrase.empty()) return;
    if (const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(display.hWnd))
        GetAccessBridge().Announce(AccessWindowID(pTop->hWnd), phrase);
}

} // namespace

CAccessObserver& GetAccessObserver() {
    static CAccessObserver* const s_pObserver = new CAccessObserver;
    return *s_pObserver;
}

// A top-level window waits for OnShown, which also adds the children it has by then. This handles
// children created in a window already exported.
void CAccessObserver::OnCreated(HWND hWnd) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (IsExported(pWindow) && !pWindow->IsTopLevel()) AddTree(*pWindow);
}

void CAccessObserver::OnDestroying(HWND hWnd) {
    WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (IsExported(pWindow) && IsAdded(*pWindow)) {
        if (pWindow->windowClass == WINDOW_CLASS::CommandBar)
            RemoveBar(hWnd);
        else
            GetAccessBridge().OnRemoved(AccessWindowID(hWnd));
    }
    // Erased after the removal above, since RemoveBar needs the bar's entry to know which buttons
    // to take off.
    g_bars.erase(hWnd);
    g_displays.erase(hWnd);
    // With the flag cleared on a top-level window, later events from windows under it report
    // nothing.
    if (pWindow) pWindow->bExported = false;
}

void CAccessObserver::OnTextSet(HWND hWnd) {
    // Every typed key sets the display's whole text: with nobody listening its node is
    // not built at all, so a key costs the same however long the sequence.
    if (!IsAccessBridgeInstalled()) return;
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!IsExported(pWindow) || !IsAdded(*pWindow)) return;
    GetAccessBridge().OnChanged(NodeOf(*pWindow));
    // Texts set in quick succession leave one pending mark, so OnIdle speaks a single phrase for
    // the step from strSpoken to the latest text.
    auto it = g_displays.find(hWnd);
    if (it == g_displays.end()) return;
    // A replay's mark is said as it shows: the thread sleeps through the tone after it.
    if (!MarkedKey(pWindow->strText.Str()).empty())
        Announce(*pWindow, it->second);
    else
        it->second.bPending = true;
}

void CAccessObserver::OnStateChanged(HWND hWnd) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (IsExported(pWindow)) ChangeTree(*pWindow);
}

void CAccessObserver::OnShown(HWND hWnd) {
    WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!pWindow) return;
    // The flag stays set while a window is hidden, so showing it again updates the existing nodes
    // and does not add them twice.
    if (pWindow->bExported) {
        ChangeTree(*pWindow);
        return;
    }
    // Must come before OnActivated, which ignores a window that is not exported. An activation
    // that came before the first showing was dropped for that reason, so it is reported here.
    pWindow->bExported = true;
    AddTree(*pWindow);
    OnActivated(hWnd);
}

void CAccessObserver::OnActivated(HWND hWnd) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pTop = windows.Find(hWnd);
    if (!IsExported(pTop)) return;
    // The window below a modal dialog loses its active state as the dialog takes it.
    for (HWND hOther : windows.TopLevels())
        if (const WINDOW_RECORD* pOther = windows.Find(hOther); IsExported(pOther))
            GetAccessBridge().OnChanged(NodeOf(*pOther));
    // Sent after the nodes carry their new active states, and before the focus, so the bridge
    // learns of the window before the control in it.
    GetAccessBridge().OnActivated(AccessWindowID(hWnd));
    if (pTop->hFocus) OnFocus(pTop->hFocus);
}

// The command bar's focus is on one of its buttons.
void CAccessObserver::OnFocus(HWND hWnd) {
    const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd);
    if (!IsExported(pWindow)) return;
    if (auto it = g_bars.find(hWnd); it != g_bars.end() && it->second.nFocused >= 0) {
        GetAccessBridge().OnFocus(AccessItemID(hWnd, it->second.nFocused));
        return;
    }
    GetAccessBridge().OnFocus(AccessWindowID(hWnd));
}

// Tab and Shift+Tab walk the bar's buttons (TB_MOVEFOCUS) as the bar itself does: from
// the first or the last when the focus comes to the bar, else one on, until they run
// out and the focus leaves it.
void CAccessObserver::OnBarFocusMoved(HWND hBar, bool bBackward, bool bMoved) {
    auto it = g_bars.find(hBar);
    const WINDOW_RECORD* pTop = GetWindowSystem().TopLevelOf(hBar);
    if (it == g_bars.end() || !pTop) return;
    BAR_STATE& state = it->second;
    const int nCount = int(state.commands.size());
    // Tells a step within the bar from the focus arriving from elsewhere, which decides how the
    // next index is found.
    const bool bHadFocus = pTop->hFocus == hBar && state.nFocused >= 0;
    if (!bMoved || nCount == 0) {
        // The focus is leaving or there is no button to take it; with -1 the next arrival starts
        // from an end again.
        state.nFocused = -1;
        return;
    }
    // With three buttons, Tab arrives at 0 and goes on to 1 and 2, while Shift+Tab arrives at 2
    // and goes down.
    state.nFocused = bHadFocus ? state.nFocused + (bBackward ? -1 : 1) : (bBackward ? nCount - 1 : 0);
    state.nFocused = std::clamp(state.nFocused, 0, nCount - 1);
    // Within the bar the window's focus stays where it is: the button's focus is news.
    if (bHadFocus) OnFocus(hBar);
}

// Sees each message together with its result, and acts on three kinds: focus moving inside a bar,
// a bar getting new buttons or tips, and a click reported by WM_COMMAND.
void CAccessObserver::OnMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT lResult) {
    CWindowSystem& windows = GetWindowSystem();
    const WINDOW_RECORD* pWindow = windows.Find(hWnd);
    if (!pWindow) return;
    if (nMessage == TB_MOVEFOCUS) {
        OnBarFocusMoved(hWnd, wParam != 0, lResult != 0);
        return;
    }
    if (pWindow->windowClass == WINDOW_CLASS::CommandBar &&
        (nMessage == TB_LOADRESOURCE || nMessage == TB_SETTOOLTIPS)) {
        // Buttons are identified by position, so the old ones are removed while the old list still
        // stands, and the bar is added again once the state is updated. A bar not yet exported
        // just stores its state for AddTree to use later.
        if (IsExported(pWindow)) RemoveBar(hWnd);
        BAR_STATE& state = g_bars[hWnd];
        if (nMessage == TB_LOADRESOURCE) {
            // The index belonged to the old list and could lie outside the new one.
            state.nFocused = -1;
            state.wResource = static_cast<WORD>(wParam);
            state.commands = BarCommands(state.wResource);
        } else {
            state.nTips = static_cast<int>(wParam);
            state.ppTips = reinterpret_cast<const char16_t* const*>(lParam);
        }
        if (IsExported(pWindow)) AddBar(*pWindow);
        return;
    }
    if (nMessage != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return;
    const HWND hFrom = reinterpret_cast<HWND>(lParam);
    const WINDOW_RECORD* pFrom = windows.Find(hFrom);
    if (!IsExported(pFrom)) return;
    if (pFrom->windowClass != WINDOW_CLASS::CommandBar) {
        GetAccessBridge().OnPressed(AccessWindowID(hFrom));
        return;
    }
    auto it = g_bars.find(hFrom);
    if (it == g_bars.end()) return;
    // The message gives the command and not the button's position, so the list is searched;
    // buttons that share a command are all reported.
    for (int i = 0; i < int(it->second.commands.size()); ++i)
        if (it->second.commands[std::size_t(i)] == LOWORD(wParam))
            GetAccessBridge().OnPressed(AccessItemID(hFrom, i));
}

// Announce clears the pending mark, so a display whose text has not changed since costs just a
// test on the next idle moment.
void CAccessObserver::OnIdle() {
    for (auto& [hWnd, state] : g_displays) {
        if (!state.bPending) continue;
        if (const WINDOW_RECORD* pWindow = GetWindowSystem().Find(hWnd)) Announce(*pWindow, state);
    }
}

// The press is posted, not sent, so true means it was queued and the caller gets control back
// before the window acts on it.
bool CAccessObserver::Press(ACCESS_ID id) {
    CWindowSystem& windows = GetWindowSystem();
    const HWND hWnd = AccessWindowOf(id);
    const WINDOW_RECORD* pWindow = windows.Find(hWnd);
    if (!IsExported(pWindow) || !pWindow->IsEnabled()) return false;
    const int nItem = AccessItemOf(id);
    // A negative item number means the id names the window itself and not a button on a bar.
    if (nItem < 0) {
        if (pWindow->windowClass != WINDOW_CLASS::Button) return false;
        windows.Post(hWnd, BM_CLICK, 0, 0);
        return true;
    }
    auto it = g_bars.find(hWnd);
    // The caller may hold an id from before the bar loaded a smaller resource, so the index is
    // checked against the present list.
    if (it == g_bars.end() || nItem >= int(it->second.commands.size())) return false;
    const WORD wCommand = static_cast<WORD>(it->second.commands[std::size_t(nItem)]);
    // Has the form OnMessage expects of a bar's click: the command in the low word, BN_CLICKED in
    // the high word and the bar in lParam. It goes to the parent, which handles the bar's
    // commands.
    windows.Post(pWindow->hParent, WM_COMMAND, MAKEWPARAM(wCommand, BN_CLICKED),
                 reinterpret_cast<LPARAM>(hWnd));
    return true;
}

bool CAccessObserver::Focus(ACCESS_ID id) {
    CWindowSystem& windows = GetWindowSystem();
    const HWND hWnd = AccessWindowOf(id);
    const WINDOW_RECORD* pWindow = windows.Find(hWnd);
    if (!IsExported(pWindow) || AccessItemOf(id) >= 0 || !(pWindow->dwStyle & WS_TABSTOP)) return false;
    windows.SetFocus(hWnd);
    return true;
}

POINT CAccessObserver::ScreenOrigin(ACCESS_ID top) {
    const WINDOW_RECORD* pTop = GetWindowSystem().Find(AccessWindowOf(top));
    // Without a window or a surface there is no position to ask the driver for, and the origin is
    // given as (0, 0).
    if (!pTop || !pTop->surface) return POINT{};
    return GetDisplayDriver().GetSurfaceOrigin(pTop->surface);
}
