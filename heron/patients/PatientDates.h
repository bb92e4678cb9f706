#pragma once
// Birth dates as the patient pages take them: typed in the order of the date format of the text
// table (text 2350, "%m/%d/%Y" in US English), day, month and year as numbers between any
// separators.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"

namespace heron::patients {

// An empty text is the null date (no birth date). False for anything that is not a real day of
// a four-digit year up to today.
bool ParseDate(const CString& text, CMyOleDateTime& out);

// The date format as a user reads it: "mm/dd/yyyy" for "%m/%d/%Y".
CString DateFormatHint();

// What the user is told of a birth date that ParseDate refused: the text typed, then the format
// for a text that is no date, or 2129 "Please enter a valid value." for a day after today.
CString BirthDateMessage(const CString& text);

}  // namespace heron::patients
