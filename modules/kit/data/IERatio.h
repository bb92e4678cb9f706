#pragma once
// The I:E ratio of the bilevel devices as they store it, a code from 105 to 140 in steps of 5,
// and the text every bilevel screen, sheet and report shows for it; and the class a session's
// mean inspiratory share falls in, as the session displays name it.

#include "platform/core/CString.h"

namespace modkit {

// "1/0.5 (66%)" for 105 up to "1/4.0 (20%)" for 140; any other code "-/-.- (--%)".
CString IERatioText(int code);

// The ratio class of a mean inspiratory share in percent of the cycle: 59 to 74 "1/0.5", 46 to 58
// "1/1.0", 37 to 45 "1/1.5", 31 to 36 "1/2.0", 27 to 30 "1/2.5", 24 to 26 "1/3.0", 22 to 23
// "1/3.5", 19 to 21 "1/4.0"; any other share "---".
CString IERatioClassText(int inspiratoryShare);

}  // namespace modkit
