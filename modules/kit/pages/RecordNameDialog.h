#pragma once
// The record-name prompt of the device pages' recordings: proposed from the device's patient
// reference (only what a record name can hold of it), at most 8 characters, and every typed
// character refused that could take the record out of "DATA".

#include "platform/core/CString.h"

class CWnd;

namespace modkit {

enum class RecordNameAnswer { Given, Cancelled, Empty, Refused };

// Given: `name` holds a name that AcqRecording accepts. Refused: the user was told why.
RecordNameAnswer AskRecordName(CWnd* parent, const CString& patientReference, CString& name);

}  // namespace modkit
