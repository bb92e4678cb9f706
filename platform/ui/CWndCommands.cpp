/*
 * Fills the per-object handler tables and searches the command and notification ones. Entries are
 * tried in the order they were added, and the first whose id range and code both match ends the
 * search, so a later entry that overlaps it is not reached for the shared ids.
 */
#include "platform/ui/CWnd.h"

// ---------------------------------------------------------------------------------------------
// Commands

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    for (const CommandEntry& e : m_commands)
        if (id >= e.first && id <= e.last && static_cast<UINT>(code) == e.code) {
            auto run = e.run;  // the handler may change the table
            run(id);
            return TRUE;
        }
    return FALSE;
}

BOOL CCmdTarget::DispatchNotify(UINT id, UINT code, NMHDR* header, LRESULT* result) {
    for (const NotifyEntry& e : m_notifies)
        if (id >= e.first && id <= e.last && code == e.code) {
            LRESULT dummy = 0;
            auto run = e.run;
            // A handler may write its result without a null check: when the caller passed no place
            // for it, the value lands in the dummy and is dropped.
            run(header, result ? result : &dummy);
            return TRUE;
        }
    return FALSE;
}

void CCmdTarget::AddCommand(UINT first, UINT last, UINT code, std::function<void(UINT)> run) {
    m_commands.push_back({first, last, code, std::move(run)});
}

void CCmdTarget::AddNotify(UINT first, UINT last, UINT code, std::function<void(NMHDR*, LRESULT*)> run) {
    m_notifies.push_back({first, last, code, std::move(run)});
}

void CWnd::AddMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> run) {
    m_messages.push_back({message, std::move(run)});
}
void CWnd::AddReflect(UINT code, std::function<void()> run) {
    m_reflects.push_back({code, std::move(run)});
}
void CWnd::AddNotifyReflect(UINT code, std::function<void(NMHDR*, LRESULT*)> run) {
    m_notifyReflects.push_back({code, std::move(run)});
}
