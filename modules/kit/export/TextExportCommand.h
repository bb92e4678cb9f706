#pragma once
// The device views' text-export command: the file asked for with the save-file dialog, the data
// object's table written into it, the outcome told in a message box.

#include "platform/core/CString.h"

class CPPCData;
class CWnd;

namespace modkit {

// Proposes the patient reference as the file name; true when the whole table was written
// (the file error, reported by the framework, and a cancelled dialog give false).
bool SaveTextExport(CPPCData& data, const CString& patientReference, CWnd* parent = nullptr);
// The data object's table into the file at `path` (UTF-16 with its mark, never half written),
// with the wait cursor; false after the framework's file error was shown.
bool WriteTextExport(CPPCData& data, const CString& path);

}  // namespace modkit
