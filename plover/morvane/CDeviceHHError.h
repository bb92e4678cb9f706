#pragma once
// A humidifier error of a Morvane-platform device's log; the number is also the index of the
// humidifier error counters.

#include "plover/morvane/MorvaneLogRecord.h"

enum CPAP_HH_ERROR : int {
    HH_NO_ERROR = 0,
    HH_SETTING_ERROR = 100,
    HH_TEMPERATURE_PROBLEM = 101,
    HH_CURRENT_TOO_HIGH = 102,
    HH_CURRENT_TOO_LOW = 103,
    HH_NO_COMMUNICATION = 104,
    HH_SIGNAL_CORRUPTED = 105,
};

class CDeviceHHError : public plover::MorvaneLogRecord<CPAP_HH_ERROR> {
public:
    using MorvaneLogRecord::MorvaneLogRecord;
    // As CDeviceInfo::GetDescription, with the humidifier texts.
    CString GetDescription(int withDate, int withNumber) const;
};
