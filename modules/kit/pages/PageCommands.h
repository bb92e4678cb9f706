#pragma once
// The commands between a device screen and its pages, the same numbers in every module: the
// pages' buttons send them to the device view, the worker posts the update to the page it feeds.

#include "platform/core/WinTypes.h"

namespace modkit::page_commands {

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

}  // namespace modkit::page_commands
