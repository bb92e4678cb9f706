#pragma once
// Numbers of the Common library's own resources: dialog templates, the controls on them, and
// the pictures, icons and cursors that its dialogs and controls draw.

#include "platform/core/WinTypes.h"

namespace common::res {

// Dialog templates.
constexpr UINT IDD_DLG_EDIT = 6021;
constexpr UINT IDD_EDIT_PASSWORD = 6023;
constexpr UINT IDD_MSG_DLG = 6024;
constexpr UINT IDD_NTR_DIALOG = 6035;
constexpr UINT IDD_ABOUT = 6080;
constexpr UINT IDD_CONFIRMATION = 6099;

// Controls of the templates.
constexpr UINT IDC_DLG_EDIT_TEXT = 6022;
constexpr UINT IDC_MSG_LINE1 = 6028;
constexpr UINT IDC_MSG_ICON_WARNING = 6029;
constexpr UINT IDC_MSG_LINE2 = 6030;
constexpr UINT IDC_MSG_ICON_CONFIRM = 6031;
constexpr UINT IDC_MSG_LINE3 = 6032;
constexpr UINT IDC_MSG_LINE4 = 6033;
constexpr UINT IDC_DLG_EDIT_PROMPT = 6034;
constexpr UINT IDC_PASSWORD = 6036;
constexpr UINT IDC_MSG_ICON_SUCCESS = 6037;
constexpr UINT IDC_ABOUT_VERSION = 6081;
constexpr UINT IDC_ABOUT_DIRECTIVE = 6082;
constexpr UINT IDC_ABOUT_LOGO_PLACE = 6083;
constexpr UINT IDC_ABOUT_TITLE = 6084;
constexpr UINT IDC_ABOUT_PURPOSE = 6085;
constexpr UINT IDC_ABOUT_MAKER_PLACE = 6096;
constexpr UINT IDC_ABOUT_DEMO = 6097;
constexpr UINT IDC_ABOUT_PLANT_PLACE = 6098;

// Bitmaps.
constexpr UINT IDB_NAV_BULLET = 6012;  // 14 x 14, on the navigation panel's fill
constexpr UINT IDB_TITLE_BAR = 6104;   // 26 x 26 pattern of the titled views' bar
// The confirmation boxes' pictures, 64 x 64 each.
constexpr UINT IDB_DEVICE_NOT_MANAGED = 6368;  // a device with a question mark
constexpr UINT IDB_CARD_EMPTY = 6369;          // a memory card with nothing on it
constexpr UINT IDB_PATIENT_EXCHANGE = 6370;    // 120 x 96, two patients exchanging data (compliance manager)
constexpr UINT IDB_NEW_PATIENT = 6371;         // 96 x 96, the quick new-patient dialog's picture
constexpr UINT IDB_CARD_INVALID = 6372;        // a memory card crossed out
constexpr UINT IDB_ERROR = 6373;               // a red no-entry sign
constexpr UINT IDB_NOT_SAVED = 6377;           // a crossed-out disk
constexpr UINT IDB_SAVE = 6380;                // a folder with a disk
constexpr UINT IDB_DISPLAY_UP_DOWN = 6354;     // 8 x 10, an up arrow over a down arrow (device displays)
constexpr UINT IDB_ABOUT_LOGO = 6378;
constexpr UINT IDB_ABOUT_MAKER = 6379;
constexpr UINT IDB_ABOUT_BANNER = 6392;
// The task bar's buttons, each as normal, down and focus pictures in a row of three numbers:
// the six reports 45 x 45 (the compliance print 45 x 49), then back 33 x 34, settings 32 x 34,
// help 33 x 34, and patients, memory card and connection 75 x 50.
constexpr UINT IDB_TASK_SYNTHESIS = 6309;
constexpr UINT IDB_TASK_PRESSURE = 6312;
constexpr UINT IDB_TASK_WAVEFORMS = 6315;
constexpr UINT IDB_TASK_GLOBAL_INFO = 6318;
constexpr UINT IDB_TASK_SETTINGS_LIST = 6321;
constexpr UINT IDB_TASK_COMPLIANCE = 6324;
constexpr UINT IDB_TASK_BACK = 6327;
constexpr UINT IDB_TASK_SETTINGS = 6330;
constexpr UINT IDB_TASK_HELP = 6333;
constexpr UINT IDB_TASK_PATIENTS = 6336;
constexpr UINT IDB_TASK_MEMORY_CARD = 6339;
constexpr UINT IDB_TASK_CONNECTION = 6342;
// The analysis views' own buttons of the Morvane modules, 40 x 40: the five output buttons as
// normal and focus pictures (the PDF button also while the PDF protection is on), the six report
// buttons as normal and down pictures.
constexpr UINT IDB_ANALYSIS_PDF = 6107;
constexpr UINT IDB_ANALYSIS_PDF_FOCUS = 6106;
constexpr UINT IDB_ANALYSIS_PDF_PROTECTED = 6201;
constexpr UINT IDB_ANALYSIS_PDF_PROTECTED_FOCUS = 6200;
constexpr UINT IDB_ANALYSIS_PDF_OPTIONS = 6136;
constexpr UINT IDB_ANALYSIS_PDF_OPTIONS_FOCUS = 6135;
constexpr UINT IDB_ANALYSIS_PRINT = 6109;
constexpr UINT IDB_ANALYSIS_PRINT_FOCUS = 6108;
constexpr UINT IDB_ANALYSIS_PRINT_CADDY = 6121;
constexpr UINT IDB_ANALYSIS_PRINT_CADDY_FOCUS = 6119;
constexpr UINT IDB_ANALYSIS_EXPORT = 6138;
constexpr UINT IDB_ANALYSIS_EXPORT_FOCUS = 6137;
constexpr UINT IDB_ANALYSIS_SYNTHESIS = 6139;  // then its down picture, and so on to 6146
constexpr UINT IDB_ANALYSIS_COMPLIANCE = 6141;
constexpr UINT IDB_ANALYSIS_PRESSURE = 6143;
constexpr UINT IDB_ANALYSIS_WAVEFORMS = 6145;
constexpr UINT IDB_ANALYSIS_SETTINGS_LIST = 6185;  // then its down picture
constexpr UINT IDB_ANALYSIS_GLOBAL_INFO = 6187;
// The bilevel view's respiratory-rate report button: its normal picture above its down one.
constexpr UINT IDB_ANALYSIS_RESPIRATORY_RATE = 6198;
constexpr UINT IDB_ANALYSIS_RESPIRATORY_RATE_DOWN = 6197;
// The Morvane waveform reports' band: PDF (disabled, focus, down, up; then protected), print,
// zoom in and zoom out.
constexpr UINT IDB_WAVEFORMS_PDF_DISABLED = 6202;
constexpr UINT IDB_WAVEFORMS_PDF_FOCUS = 6203;
constexpr UINT IDB_WAVEFORMS_PDF_PROTECTED_FOCUS = 6204;
constexpr UINT IDB_WAVEFORMS_PDF_DOWN = 6205;
constexpr UINT IDB_WAVEFORMS_PDF_PROTECTED_DOWN = 6206;
constexpr UINT IDB_WAVEFORMS_PDF = 6207;
constexpr UINT IDB_WAVEFORMS_PDF_PROTECTED = 6208;
constexpr UINT IDB_WAVEFORMS_PRINT_DISABLED = 6209;
constexpr UINT IDB_WAVEFORMS_PRINT_FOCUS = 6210;
constexpr UINT IDB_WAVEFORMS_PRINT_DOWN = 6211;
constexpr UINT IDB_WAVEFORMS_PRINT = 6212;
constexpr UINT IDB_WAVEFORMS_ZOOM_IN = 6213;
constexpr UINT IDB_WAVEFORMS_ZOOM_IN_DISABLED = 6214;
constexpr UINT IDB_WAVEFORMS_ZOOM_OUT = 6215;
constexpr UINT IDB_WAVEFORMS_ZOOM_OUT_DISABLED = 6216;
// The identity panel's patient buttons, 25 x 25: modify, delete, notes, treatment history as
// normal pictures, then the same four as focus pictures.
constexpr UINT IDB_PATIENT_MODIFY = 6149;
constexpr UINT IDB_PATIENT_DELETE = 6150;
constexpr UINT IDB_PATIENT_NOTES = 6151;
constexpr UINT IDB_PATIENT_HISTORY = 6152;
constexpr UINT IDB_PATIENT_MODIFY_FOCUS = 6153;
// The identity band's collapse button, 16 x 16, normal and focus.
constexpr UINT IDB_BAND_COLLAPSE = 6159;
constexpr UINT IDB_BAND_COLLAPSE_FOCUS = 6160;
// The stop button's icon of a card download, 20 x 20 on magenta.
constexpr UINT IDB_STOP_ICON = 6163;
// The upper-airway status legends of the waveform and flow reports, 22 x 12 on white: the lowest
// value (an open airway) and the highest (a closed one).
constexpr UINT IDB_UA_STATUS_LOW = 6509;
constexpr UINT IDB_UA_STATUS_HIGH = 6508;

// Icons.
constexpr UINT IDI_PROGRESS_FIRST = 6013;  // eight frames, 6013 to 6020
constexpr UINT IDI_PROGRESS_COUNT = 8;
constexpr UINT IDI_MSG_WARNING = 6025;
constexpr UINT IDI_MSG_CONFIRM = 6026;
constexpr UINT IDI_MSG_SUCCESS = 6038;

// Cursors.
constexpr UINT IDC_CURSOR_HAND = 6157;
constexpr UINT IDC_CURSOR_HAND_DOWN = 6158;

// The report-choice dialogs (common/resources/ReportDialogs.rc).
constexpr UINT IDD_EDITION_REPORT = 6410;
constexpr UINT IDC_ER_TEMPLATE_GROUP = 6411;
constexpr UINT IDC_ER_AVAILABLE_LABEL = 6412;
constexpr UINT IDC_ER_MODELS = 6413;
constexpr UINT IDC_ER_CURRENT_LABEL = 6414;
constexpr UINT IDC_ER_CURRENT = 6415;
constexpr UINT IDC_ER_NEW = 6416;
constexpr UINT IDC_ER_RENAME = 6417;
constexpr UINT IDC_ER_DUPLICATE = 6418;
constexpr UINT IDC_ER_DELETE = 6419;
constexpr UINT IDC_ER_SAVE = 6420;
constexpr UINT IDC_ER_ITEMS_LABEL = 6421;
constexpr UINT IDC_ER_ITEMS = 6422;
constexpr UINT IDC_ER_ITEM_CHECK = 6423;
constexpr UINT IDC_ER_UP = 6424;
constexpr UINT IDC_ER_DOWN = 6425;
constexpr UINT IDC_ER_PERIOD = 6426;
constexpr UINT IDC_ER_MANUAL = 6427;
constexpr UINT IDC_ER_MANUAL_LABEL = 6428;
constexpr UINT IDC_ER_AUTOMATIC = 6429;
constexpr UINT IDC_ER_PERIOD_COMBO = 6430;
constexpr UINT IDC_ER_MEMORIZED = 6431;
constexpr UINT IDC_ER_EXPORT = 6432;
constexpr UINT IDC_ER_OPTIONS = 6433;
constexpr UINT IDC_ER_PDF = 6434;
constexpr UINT IDC_ER_PRINT = 6435;
constexpr UINT IDC_ER_PROTECTED = 6436;

constexpr UINT IDD_EDITION_WAVEFORM = 6440;
constexpr UINT IDC_EW_PRINT = 6441;
constexpr UINT IDC_EW_PDF = 6442;
constexpr UINT IDC_EW_OPEN = 6443;
constexpr UINT IDC_EW_PROTECTED = 6444;

constexpr UINT IDD_PRINT_CADDY = 6450;
constexpr UINT IDC_PC_ITEMS = 6451;
constexpr UINT IDC_PC_ITEM_CHECK = 6452;
constexpr UINT IDC_PC_UP = 6453;
constexpr UINT IDC_PC_DOWN = 6454;

}  // namespace common::res
