#pragma once
// Numbers of the Common library's resources used by the notes and practitioner dialogs.

#include "platform/core/WinTypes.h"

namespace common::res {

// Dialog templates and their controls.
constexpr UINT IDD_COMMENTS = 6123;
constexpr UINT IDC_FREE_NOTES = 6124;
constexpr UINT IDC_INSERT_DATE = 6125;
constexpr UINT IDC_TECHNICAL_NOTES = 6133;
constexpr UINT IDC_NOTES_TABS = 6240;
constexpr UINT IDD_PRACTITIONER_LIST = 6397;
constexpr UINT IDC_PRACTITIONER_TITLE = 6396;

// Pictures.
constexpr UINT IDI_INSERT_DATE = 6122;
constexpr UINT IDB_ROW_DELETE = 6194;
constexpr UINT IDB_ROW_DELETE_HOVER = 6195;

}  // namespace common::res
