#pragma once
// The outline, bar and title that the titled views and titled form views draw alike.

#include "common/reports/CTextBox.h"
#include "platform/core/CString.h"
#include "platform/ui/CDC.h"

namespace common::controls {

// The rounded grey outline; with a title, the bar filled with the library's bar pattern.
void DrawTitledOutline(CDC* dc, const CRect& rect, const CString& title);
// The title in white, with a blank each side, in the bar (left + 20, top + 5, right, top + 30).
void DrawTitledTitle(CDC* dc, const CRect& rect, const CString& title, double fontSize, TXT_FONT_STYLE style,
                     TXT_ALIGN hAlign, TXT_ALIGN vAlign);
// The client rectangle less the outline and the bar.
CRect TitledWorkingRect(const CRect& client);

}  // namespace common::controls
