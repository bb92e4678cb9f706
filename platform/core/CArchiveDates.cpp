/*
 * Stores dates and spans as a status and a double, 12 bytes in all, and checks the status when
 * loading.
 */
#include "platform/core/CArchive.h"
#include "platform/core/COleDateTime.h"
#include "platform/core/COleDateTimeSpan.h"

namespace {

// The range is tested before the cast, so a stored 2 stays 2 while 7 or -1 becomes 1.
template <class Status>
Status KnownStatus(int stored) {
    return stored >= 0 && stored <= 2 ? static_cast<Status>(stored) : static_cast<Status>(1);
}

}  // namespace

CArchive& CArchive::operator<<(const COleDateTime& date) {
    return *this << static_cast<int>(date.m_status) << date.m_dt;
}

CArchive& CArchive::operator<<(const COleDateTimeSpan& span) {
    return *this << static_cast<int>(span.m_status) << span.m_span;
}

CArchive& CArchive::operator>>(COleDateTime& date) {
    // Both parts are read into locals first, so a record cut short throws before the date is
    // changed.
    int status = 0;
    double value = 0.0;
    *this >> status >> value;
    date.m_status = KnownStatus<COleDateTime::DateTimeStatus>(status);
    date.m_dt = value;
    return *this;
}

CArchive& CArchive::operator>>(COleDateTimeSpan& span) {
    int status = 0;
    double value = 0.0;
    *this >> status >> value;
    span.m_status = KnownStatus<COleDateTimeSpan::DateTimeSpanStatus>(status);
    span.m_span = value;
    return *this;
}
