#pragma once
// Anything kept in a date-sorted list: a time stamp, a night-calendar date, a duration (zero for
// a settings or log record) and a content comparison.

#include "common/base/CMyOleDateTime.h"

template <class T>
class DateFilteredArray;

class TimeStampedElement {
public:
    TimeStampedElement() = default;
    TimeStampedElement(const TimeStampedElement&) = default;
    TimeStampedElement& operator=(const TimeStampedElement&) = default;
    virtual ~TimeStampedElement() = default;

    virtual CMyOleDateTime GetDateTime() const = 0;
    virtual CMyOleDateTime GetNCDate() const = 0;
    virtual CMyOleDateTimeSpan GetGlobalDuration() const = 0;
    virtual bool IsContentEqual(const TimeStampedElement& other) const = 0;
    // Same start to the second and the same duration (equal status, equal value when valid).
    virtual bool IsTimeStampEqual(const TimeStampedElement& other) const;
    virtual CMyOleDateTime GetEndDateTime() const;

protected:
    template <class T>
    friend class DateFilteredArray;
    // A new element of the same most-derived class, made by its copy constructor; the caller owns it.
    virtual TimeStampedElement* AllocCopy() const = 0;
};
