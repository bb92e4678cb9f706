#pragma once
// Numbers of the string-table texts that the common dialogs show.

#include "platform/core/WinTypes.h"

namespace common::texts {

constexpr UINT IDS_MANAGEMENT_OF_DEVICES = 2172;  // "Management of devices \r\n designed for ..."
constexpr UINT IDS_CANCEL = 2464;
constexpr UINT IDS_VERSION = 2485;  // "Version " (with its trailing blank)
constexpr UINT IDS_CLOSE = 2489;
constexpr UINT IDS_SUCCESSFUL = 2517;
constexpr UINT IDS_OK = 2528;
constexpr UINT IDS_DIRECTIVE = 2621;
constexpr UINT IDS_WARNING = 2628;
constexpr UINT IDS_CONFIRMATION = 2629;
constexpr UINT IDS_INFORMATION = 2636;
constexpr UINT IDS_CREATED_FILES = 2637;
constexpr UINT IDS_USER_MANUAL = 2701;
constexpr UINT IDS_APP_TITLE = 57344;

}  // namespace common::texts
