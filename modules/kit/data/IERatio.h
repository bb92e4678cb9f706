#pragma once
// The I:E ratio of the bilevel devices as they store it, a code from 105 to 140 in steps of 5,
// and the text every bilevel screen, sheet and report shows for it.

#include "platform/core/CString.h"

namespace modkit {

// "1/0.5 (66%)" for 105 up to "1/4.0 (20%)" for 140; any other code "-/-.- (--%)".
CString IERatioText(int code);

}  // namespace modkit
