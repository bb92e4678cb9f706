#pragma once
// The numbers the waveform panes and their selection dialog speak: control ids, the commands
// they send their parent, the texts they show, the dialog template and the button pictures.

#include "common/base/HeronMessages.h"
#include "platform/core/WinTypes.h"

namespace plover::panes {

// Zoomed pane controls.
constexpr UINT IDC_WF_PRINT_PAGE = 13436;
constexpr UINT IDC_WF_VIEW_SELECTION = 13493;
constexpr UINT IDC_WF_ADD_SELECTION = 13494;
constexpr UINT IDC_WF_EXCLUDE_INVALID = 13437;
constexpr UINT IDC_WF_PAGE_SIZE = 13438;
constexpr UINT IDC_WF_SCALE = 13439;
constexpr UINT IDC_WF_OFFSET = 13440;
constexpr UINT IDC_WF_SCALE_LABEL = 13441;

// Overview pane controls and the flow-report button's pictures (normal, pressed).
constexpr UINT IDC_WF_SIGNAL_LIST = 13431;
constexpr UINT IDC_WF_LEGEND_LABEL = 13432;
constexpr UINT IDC_WF_FLOW_REPORT = 13433;
constexpr UINT IDB_WF_FLOW_REPORT = 13434;
constexpr UINT IDB_WF_FLOW_REPORT_DOWN = 13435;

// Commands to the parent (WM_COMMAND, no notification code).
constexpr UINT ID_WF_DISPLAY_MOVED = 6303;         // a mouse move or left press; a full display update
constexpr UINT ID_WF_DISPLAY_DATA_CHANGED = 6345;  // the exclude box; a full display update
constexpr UINT ID_WF_SELECTION_ADDED = 13494;      // a page memorised with "+"
constexpr UINT ID_WF_SHOW_SELECTION = 13495;       // a memorised page is about to be shown
// "Print page": a plain message to the parent, wParam 0 from a pane. The report windows' own
// message, not a second one of the same number: code that sees both names sees one.
using ::UM_ACTION_EDITION_WAVEFORM;

// The selection dialog.
constexpr UINT IDD_WF_REPORT_SELECTION = 13491;
constexpr UINT IDC_WF_SELECTION_FRAME = 13005;
constexpr UINT IDC_WF_SELECTION_LIST = 13492;
constexpr UINT IDC_WF_SELECTION_DISPLAY = 13495;
constexpr UINT IDC_WF_SELECTION_DELETE = 6270;

// Texts.
constexpr UINT IDS_WF_DATE_FORMAT = 2353;  // "%m/%d/%Y %H:%M:%S"
constexpr UINT IDS_WF_DURATION = 2493;     // "Duration"
constexpr UINT IDS_WF_FLOW = 2503;         // "Flow"
constexpr UINT IDS_WF_START = 2505;        // "Start"
constexpr UINT IDS_WF_REPORT = 2606;       // "Report"
constexpr UINT IDS_WF_EXCLUDE = 2679;      // "Exclude invalid zones"
constexpr UINT IDS_WF_DELETE = 2725;       // "Delete"
constexpr UINT IDS_WF_ALL = 2758;          // "All"
constexpr UINT IDS_WF_VIEW = 2850;         // "View"
constexpr UINT IDS_WF_PRINT_PAGE = 2851;   // "Print page"
constexpr UINT IDS_WF_DISPLAY = 2855;      // "Display"
constexpr UINT IDS_WF_MEMORIZED = 2856;    // "Memorized selection"

}  // namespace plover::panes
