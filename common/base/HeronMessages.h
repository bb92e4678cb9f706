#pragma once
// The system's private window messages: one set, shared by the main program, the Common
// library's controls and report windows, Plover's panes and every device module. Each line gives
// sender → receiver, how it travels (sent: the sender waits for the answer; posted: queued, the
// result unread), the parameters and the result.
//
// Pointers belong to the sender and are used only during the call, except a posted data object,
// which the receiver adopts. Page identifiers are the patient manager's (0 home, 1 patient list,
// 2 patient editor, 5 new patient, 21 patient data, 30 memory-card utilities, 35 card check list,
// 38 and 39 folder-copy lists, 49 configuration, 52 language; -1 no page). A window answers a
// message it does not handle with 0, so a view that knows none of them never blocks a task
// change or the closing of the program.
//
// Standard control messages in the same range (tool tips, progress bars, spin buttons ...) keep
// their standard meaning and are not part of this set.

#include "platform/core/WinTypes.h"

// --- Main frame and the views it shows ---

// frame → every new view (sent, before its initial update), and → the active view with 0 when a
// connection ends; a module's page or settings view → its parent view with 0.
// wParam ProtocolRSThread* or 0. A device view takes the link over, or drops every reference to
// the worker and its protocol on 0 (also when it never had one).
constexpr UINT UM_SET_PROTOCOL_THREAD = 0x401;
// frame → active view (→ every new view with -1); identity panel, patient list → active view.
// wParam page. Result 0 done, -1 the current page may not be left or the page cannot be shown.
constexpr UINT UM_SHOW_PAGE = 0x402;
// frame → every new view (sent). wParam the document's CPPCSettings* or 0.
constexpr UINT UM_SET_BASE_SETTING = 0x403;
// device or analysis view → frame (posted, wParam a heap CPPCData* the frame adopts, lParam 0);
// frame → analysis view (sent or posted, wParam CPPCData*, lParam the current CQLDataPatient* or 0).
constexpr UINT UM_SET_ANALYSIS_DATA = 0x404;
// frame → every new view (sent). wParam the document's CDeviceSCard* or 0.
constexpr UINT UM_SET_MEMORY_CARD = 0x405;
// identity panel → frame; frame → active view after the notes changed. Result 0.
constexpr UINT UM_EDIT_NOTE_PAT = 0x44F;
// task bar → frame; frame → active view; module page → its device view (sent).
// Result from a view: 1 went back, 2 end the connection and show home, 3 show page 21,
// 0 handled inside the view, -1 nothing to go back to.
constexpr UINT UM_GO_BACK = 0x452;
// task bar → frame (sent); device view → frame (posted, after its own disconnection).
// Result 0 a connection was started, 1 one was ended, -1 nothing was started.
constexpr UINT UM_TASK_DEVICE = 0x456;
// analysis view → frame; frame → task bar (sent). wParam device code 2450-2490 or -1 (hide),
// lParam the command of an analysis button to press at once or 0. Result 0.
constexpr UINT UM_SET_DEVICE_TASKS = 0x457;
// patient manager → frame (after freeing the document's data); frame → the card module's
// analysis view (sent). Result 0.
constexpr UINT UM_DOWNLOAD_SCARD_DATA = 0x467;
// frame → active view (sent). Frame's result 0, or -1 without settings; no view handles it.
constexpr UINT UM_ANALYSE_SETTINGS = 0x468;
// frame → active view before every task change (sent). wParam the task message about to run
// (UM_TASK_CONFIGURATION, UM_TASK_PATIENTS, UM_TASK_MEMORY_CARD or UM_TASK_DEVICE).
// Result 1 refuse (an operation runs), 0 go on.
constexpr UINT UM_STOP_DOWNLOAD = 0x46C;
// patient manager → frame, frame → frame (posted), frame → analysis view (sent). Result from
// the frame 0, or -1 when the file cannot be read.
constexpr UINT UM_OPEN_PATIENT_FILE = 0x46E;
// analysis view → frame (sent). wParam a new empty CPPCData* of the module's class, which the
// frame fills and hands back with UM_SET_ANALYSIS_DATA; the document then owns it. Result 0.
constexpr UINT UM_LOAD_PATIENT_FILE = 0x470;
// analysis view → frame (sent). wParam a message for the frame to post itself afterwards or 0;
// lParam error kind: 0 aborted, 1 invalid data, 2 device not managed, 3 card empty. Result 0.
constexpr UINT UM_SCARD_ERROR = 0x474;
// frame → active module view when the program closes (sent). Result 10 keep the program open
// (an operation runs), anything else close.
constexpr UINT UM_CLOSE_INFO = 0x475;
// configuration page, Gannet and Petrel analysis views → frame (sent). wParam 1 offer the CNT
// options, 0 not. Result 1 the criteria changed and were saved, 0 unchanged or cancelled.
constexpr UINT UM_COMPLIANCE_CRITERIA = 0x480;
// frame → active device view (sent), once the data object the view posted with
// UM_SET_ANALYSIS_DATA is stored for the patient and before the connection ends. Result 0.
constexpr UINT UM_DEVICE_DATA_STORED = 0x481;

// --- Frame, patient manager, task bar and identity band ---

// patient manager → frame (sent). wParam SW_SHOW or SW_HIDE, lParam the caller's page. Result 0.
constexpr UINT UM_SHOW_IDENTITY_BAND = 0x406;
// patient manager, document → frame (sent). wParam CPUIDIdentity* (anything else is ignored),
// lParam CQLDataPatient* or 0. The frame gives a copy to the identity band. Result 0.
constexpr UINT UM_SET_IDENTITY = 0x407;
// No sender. wParam int* page. Result 0.
constexpr UINT UM_TRACE_PAGE_ID = 0x40B;
// frame → active view (sent). wParam the frame's text, lParam its length. No view handles it.
constexpr UINT UM_FRAME_TEXT = 0x410;
// No sender; the frame answers with the active view's answer to UM_FRAME_TEXT.
constexpr UINT UM_REQUEST_FRAME_TEXT = 0x411;
// language page → frame (sent). wParam the language button's command, lParam its language
// identifier. Result 0.
constexpr UINT UM_SET_LANGUAGE = 0x414;
// data page → frame (sent). wParam a new CPPCData* of the chosen period, adopted. Result 0.
constexpr UINT UM_ANALYSE_DATA = 0x416;
// identity panel → active view (sent). Result the view's answer.
constexpr UINT UM_NEW_PATIENT = 0x450;
// identity panel → active view (sent). Result -1 no document, -2 no patient, else 0.
constexpr UINT UM_REMOVE_PATIENT = 0x451;
// task bar → frame (sent). Result the answer of UM_SHOW_PAGE (page 49).
constexpr UINT UM_TASK_CONFIGURATION = 0x453;
// task bar → frame, frame → frame (sent). wParam page (0 means 1). Result that of UM_SHOW_PAGE.
constexpr UINT UM_TASK_PATIENTS = 0x454;
// task bar → frame (sent), frame → frame (posted when card data was not stored).
// Result that of UM_SHOW_PAGE (page 30).
constexpr UINT UM_TASK_MEMORY_CARD = 0x455;
// card check list → patient manager → frame (sent). Result 0.
constexpr UINT UM_EDIT_CARD_SETTINGS = 0x45D;
// No sender. Result 0.
constexpr UINT UM_OPEN_DATA_FILE = 0x471;
// No sender. wParam CPPCData*, adopted. Result 0, or -1 without a document.
constexpr UINT UM_SAVE_DATA = 0x473;

// --- Inside the patient manager, and from the Common controls to their owner (all sent) ---

// patient manager → itself; navigation control → owner. wParam page (-1 none).
constexpr UINT UM_GOTO_PAGE = 0x40A;
// smart list → owner. wParam list id (1, 38, 39), lParam the line (its selecting parameter).
constexpr UINT UM_LIST_SEL_CHANGED = 0x40D;
// graphic button, analysis-period selector → owner. wParam control or page id, lParam button data.
constexpr UINT UM_GFX_BUTTON_CLICKED = 0x40E;
// blue edit → owner. (control id, 0) on focus, (0, the edit) on a mouse click.
constexpr UINT UM_EDIT_FOCUS = 0x40F;
// contact editor → owner view. wParam 1, lParam item count + 1. No window handles it.
constexpr UINT UM_CONTACT_ITEM_COUNT = 0x413;
// practitioner search panel, contact editor → owner. wParam practitioner slot 0-2.
constexpr UINT UM_SELECT_PRACTITIONER = 0x415;
// sortable list header, smart list's letter strip → owner. wParam list id, lParam column
// (letter 1-26, 0 deselected, or column index + 100).
constexpr UINT UM_LIST_SORT_CLICKED = 0x458;
// practitioner search panel, analysis-period selector → owner. wParam panel id, lParam action.
constexpr UINT UM_PANEL_ACTION = 0x459;
// smart list → owner: the selected line clicked again. wParam list id, lParam item.
constexpr UINT UM_LIST_ITEM_CLICKED = 0x45A;
// smart list, list wrapper → owner. wParam list id (1 or 21), lParam item.
constexpr UINT UM_LIST_DBLCLK = 0x45B;
// card check list → owner view.
constexpr UINT UM_WRITE_CARD = 0x45E;
// No sender: redraw the card check list.
constexpr UINT UM_REFRESH_CHECKLIST = 0x45F;
// smart list, list wrapper → owner (also the practitioner list dialog). wParam list id,
// lParam item (an extra icon's picture id from the smart list).
constexpr UINT UM_LIST_CLICK = 0x460;
// blue edit → owner for Tab, Up and Down. wParam the key, lParam the control id.
constexpr UINT UM_EDIT_KEYDOWN = 0x462;
// memory-card form, "Download data from memory card" → owner view.
constexpr UINT UM_CARD_DOWNLOAD = 0x463;
// memory-card form, "Patient card" → owner view. Result 0 or -1.
constexpr UINT UM_CARD_PATIENT = 0x464;
// memory-card form, "Maintenance card" → owner view.
constexpr UINT UM_CARD_MAINTENANCE = 0x466;
// memory-card form, card check list → parent view: format after confirmation.
constexpr UINT UM_FORMAT_CARD = 0x472;
// contact editor → owner view: the record changed.
constexpr UINT UM_CONTACT_CHANGED = 0x484;

// --- Inside one device module ---

// Gannet or Petrel report window → itself (posted): rebuild the report.
constexpr UINT UM_REPORT_UPDATE = 0x40C;
// Common report window → its owner report window (sent). wParam report page or flag.
constexpr UINT UM_REPORT_ERASEBKGND = 0x47D;
// device page → its parent device view (sent): read and show the configuration again.
constexpr UINT UM_REFRESH_CONFIGURATION = 0x47F;
// Osprey and Bilevel waveform report windows → analysis view (sent). wParam points to the
// sender's std::unique_ptr<CString> holding the displayed period's text: the view takes the string
// from it (it is the view's to free), and what it leaves the sender frees.
constexpr UINT UM_EXPORT_WAVEFORMS_PDF = 0x485;
// the same → analysis view (sent).
constexpr UINT UM_PRINT_WAVEFORMS = 0x486;
// Osprey and Bilevel analysis views → waveform report window (sent).
constexpr UINT UM_WAVEFORMS_REFRESH = 0x487;

// --- In the framework's application range (sent, result 0) ---

// report-choice dialog → its owner analysis view. wParam 1 export, 2 options, 3 PDF, 4 print.
constexpr UINT UM_ACTION_EDITION = 0x8064;
// zoomed waveform pane → its parent report window (wParam 0); Gannet and Petrel waveform and
// flow report windows → analysis view (wParam 0 waveform report, 1 flow report).
constexpr UINT UM_ACTION_EDITION_WAVEFORM = 0x8065;
