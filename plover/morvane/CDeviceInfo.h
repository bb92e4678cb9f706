#pragma once
// An information event of a Morvane-platform device's log.

#include "plover/morvane/MorvaneLogRecord.h"

enum CPAP_INFO_NUMBER : int {
    INFO_NONE = 0,
    INFO_MASK_DISCONNECTED = 1,
    INFO_MAX_RATE_PROTECTION = 2,
};

class CDeviceInfo : public plover::MorvaneLogRecord<CPAP_INFO_NUMBER> {
public:
    using MorvaneLogRecord::MorvaneLogRecord;
    // The event's text ("Unknown error code." for a number without one); withDate and
    // withNumber are 1 to add the instant in front and " (number)" behind.
    CString GetDescription(int withDate, int withNumber) const;
};
