#include "platform/core/CString.h"

// Placeholder until the formatter lands: copies the format.
void CString::FormatV(const char16_t* format, const FormatArg*, std::size_t) { m_s = format ? format : u""; }
