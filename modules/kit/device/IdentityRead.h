#pragma once
// The identity of a device, read the one way the identification and the download read it:
// software version, patient reference, serial number, inventory number and hour meter, into a
// module's data object and its current settings, in the order the devices expect; and the
// download's compliance counters. A setup's
// read-back reads the same texts and leaves the hour meter alone.
//
// `Commands` is the module's command set (a CommonCommandSet).

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/CString.h"

namespace modkit {

template <class Commands, class Data>
void ReadIdentityTexts(Commands& commands, Data& data) {
    auto& s = data.CurrentSettings();
    // The Tern data object keeps the version, the Morvane platform's its current settings.
    const CString version = commands.GetEmbeddedSoftwareVersion();
    if constexpr (requires { data.SetSoftwareVersion(version); })
        data.SetSoftwareVersion(version);
    else
        s.SetSoftVersion(version);
    s.SetPatientReference(commands.GetPatientReference());
    const CString serial = commands.GetSerialNumber();
    s.SetSerialNumber(serial);
    data.SetSerialNumber(serial);
    CString inventory;
    commands.GetInventoryNumber(inventory);
    data.SetInventoryNumber(inventory);
    s.SetClientNumber(inventory);
}

template <class Commands, class Data>
void ReadIdentity(Commands& commands, Data& data) {
    ReadIdentityTexts(commands, data);
    auto& s = data.CurrentSettings();
    int hours = 0;
    int minutes = 0;
    commands.GetHourMeter(hours, minutes);
    s.SetTimeCounterHour(hours);
    s.SetTimeCounterMinute(minutes);
    // The Tern data object keeps the hour meter, the Morvane platform's its current settings.
    const CMyOleDateTimeSpan meter(0, hours, minutes, 0);
    if constexpr (requires { data.SetHourMeter(meter); })
        data.SetHourMeter(meter);
    else
        s.SetHourMeter(meter);
}

// The counters a download reads besides the identity: the global compliance (its duration and the
// total session count), then the date of the first compliance and the hour meter at that date.
template <class Commands, class Data>
void ReadComplianceCounters(Commands& commands, Data& data) {
    UINT hours = 0;
    UINT minutes = 0;
    UINT sessions = 0;
    commands.GetGlobalOBS(hours, minutes, sessions);
    data.SetComplianceDuration(CMyOleDateTimeSpan(0, static_cast<int>(hours), static_cast<int>(minutes), 0));
    data.SetTotalSessionsCount(sessions);
    CMyOleDateTime first;
    UINT firstHours = 0;
    UINT firstMinutes = 0;
    commands.GetConfigData(first, firstHours, firstMinutes);
    data.SetDateTime1stCompliance(first);
    data.SetHourMeterAt1stCompliance(
        CMyOleDateTimeSpan(0, static_cast<int>(firstHours), static_cast<int>(firstMinutes), 0));
}

}  // namespace modkit
