#pragma once
// Text helpers shared by the libraries.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

// Splits `count` characters at `separator` into `pieces` (emptied first): every separator ends
// a piece, possibly empty. Characters after the last separator are dropped, so a list keeps its
// last piece only when it ends with a separator, as the ";"-terminated cells of the exports do.
// Returns the number of pieces.
int ParseSeparatedString(const char16_t* chars, DWORD count, CStringArray& pieces, char16_t separator);

// True when the text is not the empty text.
bool IsNotEmptyString(const CString& text);
