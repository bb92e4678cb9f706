#pragma once
// Resource numbers and commands of the Osprey device screen's pages.

#include "platform/core/WinTypes.h"

namespace osprey::pages {

// Pictures of the module (drawn by the module when it loads).
constexpr UINT IDB_DEVICE_PHOTO = 10487;  // 300 x 320
constexpr UINT IDB_LCD_RAMP = 10489;      // 8 x 10, the size every icon is drawn at
constexpr UINT IDB_LCD_SPARE = 6354;      // loaded, never drawn
constexpr UINT IDB_LCD_LOWER_BLOCK = 10490;
constexpr UINT IDB_LCD_BOTH_BLOCKS = 10491;
constexpr UINT IDB_LCD_UPPER_BLOCK = 10492;

// Commands to and from the device view.
constexpr UINT ID_LEAVE_PAGE = 10001;
constexpr UINT ID_SETTINGS = 10010;
constexpr UINT ID_REAL_TIME = 10025;
constexpr UINT ID_SAMPLING = 10026;
constexpr UINT ID_DISPLAY_CHANNEL = 10029;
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
constexpr UINT ID_PRINT = 13229;

}  // namespace osprey::pages
