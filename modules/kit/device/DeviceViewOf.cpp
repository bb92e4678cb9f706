/*
 * Stores one integer mask as text and reads it back as a number, both through the same profile
 * section and key.
 */
#include "modules/kit/device/DeviceViewOf.h"

namespace modkit {

namespace {

constexpr const char16_t* kChannelSection = u"Display channel";
constexpr const char16_t* kChannelKey = u"display";

}  // namespace

int ReadDisplayChannelMask() {
    const CWinAppProfile profile;
    // With no stored entry the mask reads as 0.
    return profile.GetProfileInt(kChannelSection, kChannelKey, 0);
}

void WriteDisplayChannelMask(int mask) {
    CString text;
    // Decimal text, which GetProfileInt parses back: mask 5 is stored as "5".
    text.Format(u"%d", mask);
    const CWinAppProfile profile;
    profile.WriteProfileString(kChannelSection, kChannelKey, text);
}

}  // namespace modkit
