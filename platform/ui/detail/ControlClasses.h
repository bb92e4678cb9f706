#pragma once
// Inside the window layer: the window classes known by name ("BUTTON", "EDIT", ...), each with
// the object that stands for it when no object of the system's own takes it over, and the
// common hooks controls use.

#include <QRegion>
#include <functional>

#include "platform/ui/CWnd.h"

class QWidget;

namespace platform::ui::detail {

class WindowBase;

struct ControlClass {
    const char16_t* name;
    // The object for a window of this class made from a template (deleted with the window).
    CWnd* (*makeObject)();
};
// Registered by each control's source file; names compare without case.
void RegisterControlClass(const ControlClass& cls);
const ControlClass* FindControlClass(const CString& name);

// Parameters of WM_CTLCOLOR (lParam); wParam is the kind.
struct CtlColorRequest {
    CDC* dc;
    HWND child;
};

// Asks the parent of a control for its colours, as the control's painting does each time.
// Returns the brush (nullptr when the answer is the platform's default).
HBRUSH RequestCtlColor(CWnd* control, UINT kind, CDC& dc);
// Sends a WM_COMMAND notification from a control to its parent.
void NotifyParent(CWnd* control, UINT code);

// Marks a window as needing WM_PAINT; the paint is run from the queue, outside Qt's painting.
void SchedulePaint(WindowBase* window);

}  // namespace platform::ui::detail
