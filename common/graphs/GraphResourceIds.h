#pragma once
// The numbers a graph window speaks: its buttons, its options menu and command, the pictures
// of the library that it draws, its notification to the parent, and its texts.

#include "common/resources/CommonResourceIds.h"
#include "platform/core/WinTypes.h"

namespace graphs {

constexpr UINT IDC_GRAPH_OPTIONS = 5000;  // the options button on the frame
constexpr UINT IDC_GRAPH_ZOOM = 5001;     // the zoom button of the calendar graphs

constexpr UINT IDB_GRAPH_ZOOM = 6101;        // zoom button of the calendar graphs, normal (30 x 30)
constexpr UINT IDB_GRAPH_ZOOM_DOWN = 6102;   // and pressed
constexpr UINT IDB_GRAPH_TITLE_BAND = 6104;  // pattern of the title band
constexpr UINT IDB_GRAPH_OPTIONS = 6110;     // options button, normal
constexpr UINT IDB_GRAPH_OPTIONS_FOCUS = 6111;
constexpr UINT IDR_GRAPH_OPTIONS_MENU = 6112;  // one popup with the "Print" item
constexpr UINT ID_GRAPH_OPTIONS_PRINT = 6113;
constexpr UINT IDB_GRAPH_MENU_CHECKED = 6114;
constexpr UINT IDB_GRAPH_MENU_UNCHECKED = 6115;
constexpr UINT IDB_GRAPH_SETTINGS_CHANGED = 6118;  // 16 x 16
// The library's hand cursors: over a day or a session, and while a day is clicked.
constexpr UINT IDC_GRAPH_HAND = common::res::IDC_CURSOR_HAND;            // 6157
constexpr UINT IDC_GRAPH_HAND_DOWN = common::res::IDC_CURSOR_HAND_DOWN;  // 6158

// WM_NOTIFY code (and first parameter) sent to the parent on a right click.
constexpr UINT NM_GRAPH_RCLICK = 104;

constexpr UINT IDS_NO_DATA_AVAILABLE = 2614;
constexpr UINT IDS_GRAPH_OPTIONS = 2615;
constexpr UINT IDS_GRAPH_SETTING_CHANGE = 2523;  // "setting change", what a settings-change marker means

}  // namespace graphs
