#pragma once
// The scroll-bar engine of the settings forms and the advanced-settings dialogs: numeric settings
// are edited only on horizontal bars, never typed. A bar's range maximum is the highest value
// plus the page less one, so that with the platform's reachable limit (maximum - page + 1) the
// thumb stops exactly on the highest value while the arrows step by the page.

#include "platform/ui/CScrollBar.h"
#include "platform/ui/CStatic.h"

namespace modkit {

// Binds the bar and its value label to their dialog items (when not yet bound) and sets the bar
// to `position` in [minimum, maximum] with arrow step `page`. Writing the label is the caller's.
void InitScrollSetting(CWnd& parent, CStatic& label, int labelId, CScrollBar& bar, int barId, int position, int minimum,
                       int maximum, int page);

// The highest position the bar can take (range maximum - page + 1).
int ReachableMaximum(const CScrollBar& bar);
// A new range, keeping the page: the highest reachable position becomes `maximum`. The platform
// pulls a position that falls outside into the new range.
void SetReachableRange(CScrollBar& bar, int minimum, int maximum);
// A new page, keeping the highest reachable position.
void SetPage(CScrollBar& bar, int page);

// Where a scroll action takes a bar: the arrows and page clicks step by the page, a dragged
// thumb falls on a multiple of `thumbStep` (a step below 1 is taken as 1), the ends go to the
// range's ends; the result lies in [minimum, range maximum].
int ScrollTarget(const SCROLLINFO& info, UINT code, UINT thumb, int thumbStep);
// Moves the bar as ScrollTarget says; false when the position stays.
bool ApplyScroll(CScrollBar& bar, UINT code, UINT thumb, int thumbStep);

}  // namespace modkit
