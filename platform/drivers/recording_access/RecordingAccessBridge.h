// The accessibility bridge of the unit suites: it keeps the tree as the window system
// described it and a log of what a screen reader would have heard, and presses or
// focuses nodes through the host as a screen reader would.
//
//     CRecordingAccessBridge access;   CScopedAccessBridge accessScope(access);
//     ... run the dialog ...
//     access.Announcements()  // {"1", "2", "2 deleted", "Display cleared"}
#pragma once

#include "platform/access/AccessBridge.h"

#include <map>
#include <string>
#include <vector>

class CRecordingAccessBridge final : public CAccessBridge {
public:
    void OnAdded(const ACCESS_NODE& node) override;
    void OnChanged(const ACCESS_NODE& node) override;
    void OnRemoved(ACCESS_ID id) override;
    void OnFocus(ACCESS_ID id) override;
    void OnActivated(ACCESS_ID top) override;
    void OnPressed(ACCESS_ID id) override;
    void Announce(ACCESS_ID top, std::u16string_view text) override;

    const ACCESS_NODE* Find(ACCESS_ID id) const;
    // The node's children in the order they were added; 0: the top-level windows.
    std::vector<const ACCESS_NODE*> Children(ACCESS_ID parent) const;
    // The first node of that role and name, depth first from the top-level windows.
    const ACCESS_NODE* FindNamed(ACCESS_ROLE role, std::u16string_view name) const;
    // A node's errors as a test reads them: "added to a missing parent", ...
    const std::vector<std::string>& Faults() const { return m_faults; }

    // UTF-8, oldest first.
    const std::vector<std::string>& Announcements() const { return m_announcements; }
    // The name of each node that took the focus, oldest first.
    const std::vector<std::string>& Focuses() const { return m_focuses; }
    const std::vector<std::string>& Presses() const { return m_presses; }
    const std::vector<std::string>& Activations() const { return m_activations; }

    void ClearLogs();

private:
    std::string NameOf(ACCESS_ID id) const;

    std::map<ACCESS_ID, ACCESS_NODE> m_nodes;
    std::map<ACCESS_ID, std::vector<ACCESS_ID>> m_children;
    std::vector<std::string> m_faults, m_announcements, m_focuses, m_presses, m_activations;
};
