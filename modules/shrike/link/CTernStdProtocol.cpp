/*
 * Sends the flags as two upper-case hex digits: 10 goes out as "@H0A".
 */
#include "modules/shrike/link/CTernStdProtocol.h"

namespace shrike {

void CTernStdProtocol::SetFirstBootFlags(BYTE flags) {
    SendFormatted("@H%02X", static_cast<unsigned>(flags));
}

}  // namespace shrike
