#pragma once
// The system's ANSI code page, the one the 8-bit texts of stored files, cards and devices are
// in: Japanese Shift-JIS (932) when the language is Japanese (1041), Windows-1252 otherwise.

#include "platform/core/WinTypes.h"

// The code page in force: the one of the language set below, else of the user's default
// language (LC_ALL, LC_MESSAGES, LANG).
UINT GetACP();
// Whether the byte opens a two-byte character in the code page in force.
BOOL IsDBCSLeadByte(BYTE b);

namespace platform {

inline constexpr UINT kCodePageWestern = 1252;
inline constexpr UINT kCodePageJapanese = 932;

// The code page of a language: 932 for Japanese of any region, 1252 for every other.
UINT AnsiCodePageOf(LANGID language);
// The language whose code page the 8-bit conversions use from now on.
void SetAnsiLanguage(LANGID language);

}  // namespace platform
