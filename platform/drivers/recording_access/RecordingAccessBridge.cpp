/*
 * Keeps accessibility nodes in a map by id, beside a map from parent id to child ids, and records
 * calls that break the tree's order as fault strings instead of stopping. Adding and removing
 * update both maps; focus, press, activation and announcement calls append text to logs, so an
 * entry outlives the node it names. Lookups return pointers into the node map, which stay valid
 * until that node is removed.
 */
#include "platform/drivers/recording_access/RecordingAccessBridge.h"

#include "platform/string/Utf8.h"

#include <algorithm>

void CRecordingAccessBridge::OnAdded(const ACCESS_NODE& node) {
    if (m_nodes.contains(node.id)) m_faults.push_back("added twice: " + Utf16ToUtf8(node.name));
    if (node.parent && !m_nodes.contains(node.parent))
        m_faults.push_back("added to a missing parent: " + Utf16ToUtf8(node.name));
    m_nodes[node.id] = node;
    m_children[node.parent].push_back(node.id);
}

void CRecordingAccessBridge::OnChanged(const ACCESS_NODE& node) {
    auto it = m_nodes.find(node.id);
    if (it == m_nodes.end()) {
        m_faults.push_back("changed before added: " + Utf16ToUtf8(node.name));
        return;
    }
    it->second = node;
}

void CRecordingAccessBridge::OnRemoved(ACCESS_ID id) {
    auto it = m_nodes.find(id);
    if (it == m_nodes.end()) {
        m_faults.push_back("removed twice");
        return;
    }
    // A parent whose children have all gone can still have an empty list here, so finding an entry
    // is not enough to report a fault.
    if (auto kids = m_children.find(id); kids != m_children.end() && !kids->second.empty())
        m_faults.push_back("removed before its children: " + Utf16ToUtf8(it->second.name));
    // The parent id is read through the iterator, so the node itself has to be erased last.
    std::erase(m_children[it->second.parent], id);
    m_children.erase(id);
    m_nodes.erase(it);
}

void CRecordingAccessBridge::OnFocus(ACCESS_ID id) {
    // Clears the flag on all other nodes too; an unknown id leaves none focused and is logged as
    // "(missing)".
    for (auto& [nodeId, node] : m_nodes)
        node.bFocused = nodeId == id;
    m_focuses.push_back(NameOf(id));
}

void CRecordingAccessBridge::OnActivated(ACCESS_ID top) { m_activations.push_back(NameOf(top)); }

void CRecordingAccessBridge::OnPressed(ACCESS_ID id) { m_presses.push_back(NameOf(id)); }

void CRecordingAccessBridge::Announce(ACCESS_ID top, std::u16string_view text) {
    if (!m_nodes.contains(top)) m_faults.push_back("announced from a missing window");
    m_announcements.push_back(Utf16ToUtf8(text));
}

const ACCESS_NODE* CRecordingAccessBridge::Find(ACCESS_ID id) const {
    auto it = m_nodes.find(id);
    return it == m_nodes.end() ? nullptr : &it->second;
}

std::vector<const ACCESS_NODE*> CRecordingAccessBridge::Children(ACCESS_ID parent) const {
    std::vector<const ACCESS_NODE*> nodes;
    if (auto it = m_children.find(parent); it != m_children.end())
        for (ACCESS_ID id : it->second)
            nodes.push_back(Find(id));
    return nodes;
}

const ACCESS_NODE* CRecordingAccessBridge::FindNamed(ACCESS_ROLE role, std::u16string_view name) const {
    std::vector<ACCESS_ID> pending{0};
    while (!pending.empty()) {
        const ACCESS_ID id = pending.back();
        pending.pop_back();
        const ACCESS_NODE* pNode = Find(id);
        if (pNode && pNode->role == role && pNode->name == name) return pNode;
        // Children go on the stack in reverse, so the first one added is popped first: for
        // children 5, 6 the stack ends 6, 5, and 5 with its subtree is searched before 6.
        if (auto it = m_children.find(id); it != m_children.end())
            pending.insert(pending.end(), it->second.rbegin(), it->second.rend());
    }
    return nullptr;
}

void CRecordingAccessBridge::ClearLogs() {
    m_announcements.clear();
    m_focuses.clear();
    m_presses.clear();
    m_activations.clear();
}

std::string CRecordingAccessBridge::NameOf(ACCESS_ID id) const {
    const ACCESS_NODE* pNode = Find(id);
    return pNode ? Utf16ToUtf8(pNode->name) : "(missing)";
}
