#pragma once
// The pictures of the patient pages (row icons of the patient list, the list page's buttons),
// drawn into the program's own resource table.

#include "platform/core/WinTypes.h"

namespace heron::patients {

constexpr UINT IDB_ROW_EDIT = 22101;
constexpr UINT IDB_ROW_EDIT_HOVER = 22102;
constexpr UINT IDB_ROW_HISTORY = 22103;
constexpr UINT IDB_ROW_HISTORY_HOVER = 22104;
constexpr UINT IDB_BUTTON_NEW_PATIENT = 22105;
constexpr UINT IDB_BUTTON_PRINT = 22106;
constexpr UINT IDB_BUTTON_DELETED = 22107;
constexpr UINT IDB_ROW_OPEN = 22108;
constexpr UINT IDB_ROW_OPEN_HOVER = 22109;

// Once, before the first page is made.
void RegisterPatientPictures();

}  // namespace heron::patients
