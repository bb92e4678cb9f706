#pragma once
// What every global information report reads the same way from a device's data: the nights of
// the period since the first compliance, the identity the device keeps of its patient, and the
// patient's notes cut into lines.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"

namespace modkit {

// A date or span the device gave: valid, and for a date not the framework's empty one.
bool IsKnown(const CMyOleDateTime& date);
bool IsKnown(const CMyOleDateTimeSpan& span);

// The nights from the first compliance to the end of the last session, a night that runs past
// midnight counted once; at least 1, and -1 without a session or without both dates.
int GlobalPeriod(bool anySession, const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastEnd);

// The identity the device keeps: last name, first name, sleep specialist and general
// practitioner, UTF-16 characters high byte first, each field up to its first zero. A short block
// gives the fields it holds and empty ones after.
struct DeviceIdentity {
    CString lastName, firstName, sleepSpecialist, generalPractitioner;
};
DeviceIdentity ReadPatientBlock(const CByteArray& block);

// The notes' lines: carriage returns and line feeds both end a line, and no line is empty.
std::vector<CString> NoteLines(const CString& notes);

}  // namespace modkit
