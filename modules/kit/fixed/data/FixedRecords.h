#pragma once
// What the fixed-pressure data objects of both platforms count and export alike: the
// prescriptions seen in the sessions, and the nine columns of the session text export.

#include <array>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/TextExport.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceEnums.h"

namespace modkit::fixed {

// One, and one more for every valid session (state 1) whose pressure differs from the previous
// valid one's; `at(i)` gives session i of `count` in order, or null.
template <class Session, class At>
int CountPrescriptions(int count, At at) {
    int prescriptions = 1;
    const Session* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const Session* s = at(i);
        if (!s || s->GetState() != SESSION_VALID) continue;
        if (previous && s->GetPressure() != previous->GetPressure()) ++prescriptions;
        previous = s;
    }
    return prescriptions;
}

namespace detail {

inline CString HoursAndMinutes(const CMyOleDateTimeSpan& span) {
    return ExportCell(u"%02dh%02d", static_cast<int>(span.GetDays() * 24 + span.GetHours()),
                      static_cast<int>(span.GetMinutes()));
}

}  // namespace detail

// The titles of the number and pressure columns are the module's; the others are "State",
// "Date", "Time", "Duration", "Usage time", "Ramp time" and "Average pressure". Pressures are
// written as raw tenths of cmH2O.
template <class Session>
std::array<TextColumn<Session>, 9> SessionExportColumns(UINT numberTitle, UINT pressureTitle) {
    return {{
        {numberTitle, [](const Session& s) { return ExportCell(u"%d", static_cast<int>(s.GetNumber())); }},
        {2490, [](const Session& s) { return ExportSessionState(s.GetState()); }},
        {2491, [](const Session& s) { return s.GetDateTime().FormatDate(0, 0); }},
        {2492, [](const Session& s) { return s.GetDateTime().Format(u"%H:%M"); }},
        {2493, [](const Session& s) { return detail::HoursAndMinutes(s.GetGlobalDuration()); }},
        {2432, [](const Session& s) { return detail::HoursAndMinutes(s.GetUsingDuration()); }},
        {2571, [](const Session& s) { return s.GetRampDuration().Format(u"%H:%M"); }},
        {pressureTitle, [](const Session& s) { return ExportCell(u"%d", static_cast<int>(s.GetPressureUINT())); }},
        {2335, [](const Session& s) { return ExportCell(u"%d", static_cast<int>(s.GetMeanPressureUINT())); }},
    }};
}

}  // namespace modkit::fixed
