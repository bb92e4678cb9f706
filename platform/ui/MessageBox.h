#pragma once
// Message boxes with the platform's flags (MB_OK ... MB_YESNOCANCEL, MB_ICONERROR ...,
// MB_TOPMOST, MB_SYSTEMMODAL) and results (IDOK, IDCANCEL, IDYES, IDNO ...). A box asked for on a
// worker thread is shown by the user-interface thread while the worker waits for the answer.

#include "platform/core/CString.h"
#include "platform/ui/MessageTypes.h"
#include "platform/ui/UiConstants.h"

class CWnd;

namespace platform::ui {

int ShowMessageBox(CWnd* owner, const CString& text, const CString& caption, UINT type);
// The caption of AfxMessageBox: the application title (text 57344), else "Heron".
CString ApplicationTitle();
void RecordBeep(UINT type);
// The reporter of CException::ReportError: a box with an error icon.
int ReportWithMessageBox(const CString& text, UINT type);

}  // namespace platform::ui

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The text by string-table number; a number that does not load shows an empty box.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
