#pragma once
// The compliance rules every module's analysis applies, written once: the criteria of the main
// settings file (read again each time, so that a change made in the criteria dialog shows at
// once), the test of a night, the nights a selection takes and its results, the height of the
// nightly-usage axis and the hourly blocks of a session on a night calendar.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/base/CMyOleDateTimeSpan.h"

namespace modkit {

inline constexpr const char16_t* kComplianceSection = u"Compliance";

struct ComplianceCriteria {
    int hoursNumber = 3;          // whole hours of use for a compliant night
    int timePercent = 90;         // share of the time for the effective pressure
    int actionTypeVisuRampe = 0;  // 1: events include the time in ramp
    int toutEvenement = 0;        // 1: every kind of event is shown
    int withoutHypopneaCNT = 0;   // 1: central hypopnoeas left out
    int withoutApneaCNT = 0;      // 1: central apnoeas left out
};

// The "Compliance" keys of the main settings file, clamped as below.
ComplianceCriteria ReadComplianceCriteria();

// HoursNumber outside 1 to 23 counts as 3; TimePercent outside 0 to 100 as 90.
int ClampHoursNumber(int hours);
int ClampTimePercent(int percent);

// Days × 24 + hours of a usage; minutes and seconds dropped. 0 for a span that is not valid.
int WholeHoursOfUse(const CMyOleDateTimeSpan& usage);
bool IsCompliantNight(const CMyOleDateTimeSpan& usage, int hoursNumber);

// One night as the selection sees it: its date (midnight of the night's day) and its use.
struct NightUse {
    CMyOleDateTime date;
    CMyOleDateTimeSpan usage;
};

struct SelectionResult {
    std::vector<int> nights;  // indices of the nights taken, in list order
    int compliantCount = 0;
    int SelectedCount() const { return static_cast<int>(nights.size()); }
    bool NotEmpty() const { return !nights.empty(); }
    int LastSelected() const { return nights.empty() ? -1 : nights.back(); }
};

// The nights whose date is one of `selected` (compared by day), and how many of them reach the
// hour criterion (already clamped).
SelectionResult SelectNights(const std::vector<NightUse>& nights, const std::vector<CMyOleDateTime>& selected,
                             int hoursNumber);

// The top of a usage axis in hours: the longest bar rounded up to a multiple of 5, and 5 at
// least, so that an axis of nights without use still has a range.
double UsageAxisTop(double longestHours);

// A session cut into hour blocks for a night calendar: block k from start + k h, the last one
// ending at the session's end. `hour` is the index of the session hour the block shows.
struct HourBlock {
    CMyOleDateTime start;
    CMyOleDateTime end;
    int hour = 0;
};
// A session of whole hours gives that many blocks, a started hour one more; a session of no
// length gives one empty block at its start.
std::vector<HourBlock> HourBlocks(const CMyOleDateTime& start, const CMyOleDateTimeSpan& duration);

}  // namespace modkit
