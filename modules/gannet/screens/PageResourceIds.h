#pragma once
// Resource numbers and commands of the device view's pages.

#include "platform/core/WinTypes.h"

namespace gannet::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;   // 379 x 321
constexpr UINT IDB_LCD_STAIRCASE = 10489;  // 8 x 10, the rising staircase
constexpr UINT IDB_LCD_LOWER_BAR = 10490;
constexpr UINT IDB_LCD_BOTH_BARS = 10491;
constexpr UINT IDB_LCD_UPPER_BAR = 10492;
// The up and down arrows come from the Common library.
constexpr UINT IDB_LCD_UP_DOWN = 6354;

// Page windows as the device view creates them.
constexpr UINT IDC_MAIN_PAGE = 1031;
constexpr UINT IDC_RLT_PAGE = 10025;
constexpr UINT IDC_SAMPLING_PAGE = 10026;

// Commands to and from the device view.
constexpr UINT ID_LEAVE_PAGE = 10001;
constexpr UINT ID_SETTINGS = 10010;
constexpr UINT ID_REAL_TIME = 10025;
constexpr UINT ID_SAMPLING = 10026;
constexpr UINT ID_UPDATE = 10028;
constexpr UINT ID_DISPLAY_CHANNEL = 10029;
constexpr UINT ID_RLT_START = 10030;
constexpr UINT ID_RLT_STOP = 10031;
constexpr UINT ID_DATE_HOUR = 10032;
constexpr UINT ID_ERASE = 10033;
constexpr UINT ID_DOWNLOAD_COMPLIANCE = 10034;
constexpr UINT ID_CURRENT_SESSION = 10035;
constexpr UINT ID_ALL_SESSIONS = 10036;
constexpr UINT ID_WRITE_SETTINGS = 10167;
constexpr UINT ID_INVENTORY_NUMBER = 10169;
constexpr UINT ID_SERIAL_PORT = 10170;
constexpr UINT ID_PATIENT_INFORMATION = 10171;
constexpr UINT ID_USER_CONFIGURATION = 10172;
constexpr UINT ID_ONOFF_KEY = 10184;
constexpr UINT ID_SETTINGS_KEY = 10185;
constexpr UINT ID_SAMPLING_START = 10487;
constexpr UINT ID_SAMPLING_STOP = 10488;
constexpr UINT ID_SAMPLING_PAUSE = 10489;
constexpr UINT ID_SYNCHRO = 10490;
constexpr UINT ID_SYNCHRO_START = 10491;
constexpr UINT ID_PRINT = 13229;

}  // namespace gannet::pages
