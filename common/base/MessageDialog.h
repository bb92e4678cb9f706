#pragma once
// The common message box (MsgDlg: a kind's title, up to three lines, OK and maybe Cancel) for the
// code that has no windows of its own, such as the data model: the dialog layer puts the box in
// when it loads; without it the lines reach the user through the framework's message box.

#include <cstdint>

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace common {

// IDOK or IDCANCEL, as MsgDlg::DoModal answers.
using MessageDialogRoutine = std::intptr_t (*)(UINT kind, const CString& line1, const CString& line2,
                                               const CString& line3, int withCancel);
// Returns the routine in place before.
MessageDialogRoutine SetMessageDialog(MessageDialogRoutine routine);
std::intptr_t ShowMessageDialog(UINT kind, const CString& line1, const CString& line2, const CString& line3,
                                int withCancel);

}  // namespace common
