/*
 * Derives equality and end time from the start and duration that the derived class supplies.
 */
#include "plover/model/TimeStampedElement.h"

bool TimeStampedElement::IsTimeStampEqual(const TimeStampedElement& other) const {
    return GetDateTime() == other.GetDateTime() && GetGlobalDuration() == other.GetGlobalDuration();
}

CMyOleDateTime TimeStampedElement::GetEndDateTime() const {
    return GetDateTime() + GetGlobalDuration();
}
