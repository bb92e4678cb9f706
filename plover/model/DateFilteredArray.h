#pragma once
// A list of time-stamped records that owns them and keeps them sorted by their time stamp:
// exact duplicates are refused, older records whose time span a newer arrival overlaps (by more
// than a tolerance) are moved aside, and the list can be narrowed to a window of night dates so
// that counts and indexed access see only the records of one period.
//
// Every change of content leaves the list unfiltered; the owner sets the window again when it
// needs it. Indexed access is relative to the window and checked: a position outside it throws
// CInvalidArgException*.

#include <algorithm>
#include <deque>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CException.h"
#include "platform/core/Collections.h"
#include "plover/model/TimeStampedElement.h"

template <class T>
class DateFilteredArray {
    static_assert(std::is_base_of_v<TimeStampedElement, T>, "elements must be time-stamped");

public:
    using PointerArray = CArray<T*, T*>;

    // Add results other than an index.
    static constexpr int kRefused = -1;     // no element, or its time stamp or duration is not valid
    static constexpr int kOverlapped = -2;  // inserted; neighbours were moved aside
    static constexpr int kDuplicate = -3;   // an equal element is already kept

    // A tolerance that is neither zero nor usable (not valid, or negative) becomes the zero span.
    explicit DateFilteredArray(CMyOleDateTimeSpan tolerance) : m_tolerance(tolerance) {
        ResetFilter();
        if (static_cast<double>(m_tolerance) != 0.0 && !IsToleranceValid())
            m_tolerance = CMyOleDateTimeSpan(0, 0, 0, 0);
    }
    DateFilteredArray(const DateFilteredArray&) = delete;
    DateFilteredArray& operator=(const DateFilteredArray&) = delete;

    // Appends copies of the other's elements and overlapped elements and takes over its window
    // and tolerance; the owner calls it on an emptied list.
    virtual void Copy(const DateFilteredArray& other) {
        if (&other == this) return;
        for (const auto& e : other.m_elements) m_elements.emplace_back(Clone(e.get()));
        for (const auto& e : other.m_overlapped) m_overlapped.emplace_back(Clone(e.get()));
        m_filterStart = other.m_filterStart;
        m_filterEnd = other.m_filterEnd;
        m_firstIndex = other.m_firstIndex;
        m_lastIndex = other.m_lastIndex;
        m_tolerance = other.m_tolerance;
    }

    virtual ~DateFilteredArray() { RemoveAll(); }

    virtual const T* operator[](int i) const { return GetAt(i); }
    virtual T* operator[](int i) { return GetAt(i); }
    virtual const T* GetAt(int i) const { return m_elements[WindowIndex(i)].get(); }
    virtual T* GetAt(int i) { return m_elements[WindowIndex(i)].get(); }

    // Binary search over the window for an element that starts at `date` (to the second). With
    // nearestBefore, a miss gives the latest element that starts before the date, if any.
    // Returns the window position, or -1.
    virtual int FindIndex(const CMyOleDateTime& date, bool nearestBefore) const {
        if (m_lastIndex == -1) return -1;
        int lo = m_firstIndex;
        int hi = m_lastIndex;
        int mid = Mid(lo, hi);
        int previousMid = -1;
        for (;;) {
            if (mid < 0 || mid >= Size()) return -1;
            const CMyOleDateTime d = m_elements[static_cast<std::size_t>(mid)]->GetDateTime();
            if (d == date) return mid - m_firstIndex;
            if (date < d)
                hi = mid - 1;
            else
                lo = mid + 1;
            const int newMid = Mid(lo, hi);
            if (newMid == previousMid) return nearestBefore && d < date ? mid - m_firstIndex : -1;
            previousMid = newMid;
            mid = newMid;
        }
    }

    // An interpolated first guess, then a walk towards the date; exact matches (to the second)
    // only. Returns the window position, or -1.
    virtual int FindIndexInterpolated(const CMyOleDateTime& date) const {
        if (m_lastIndex == -1) return -1;
        const int lo = m_firstIndex;
        const int hi = m_lastIndex;
        int guess = lo;
        if (hi - lo > 0) {
            const double first = At(lo).GetDateTime();
            const double span = static_cast<double>(At(hi).GetDateTime()) - first;
            const double offset = static_cast<double>(date) - first;
            // A zero span (all at one instant) used to turn an infinite factor into an integer.
            if (span != 0.0) {
                const double g = offset * (static_cast<double>(hi - lo) / span);
                if (g >= static_cast<double>(hi - lo))
                    guess = hi;
                else if (g > 0.0)
                    guess = static_cast<int>(g) + lo;
            }
        }
        if (At(guess).GetDateTime() == date) return guess - m_firstIndex;
        if (At(guess).GetDateTime() > date) {
            for (int i = guess - 1; i >= lo; --i)
                if (At(i).GetDateTime() == date) return i - m_firstIndex;
        } else {
            for (int i = guess + 1; i <= hi; ++i)
                if (At(i).GetDateTime() == date) return i - m_firstIndex;
        }
        return -1;
    }

    // Inserts in time-stamp order and returns the index in the whole list, or kRefused,
    // kDuplicate (a handed-over element is destroyed) or kOverlapped. With copy, a copy is
    // inserted and the element stays the caller's; without, the list takes the element over
    // (except when it is refused).
    virtual int Add(T* element, bool copy) {
        if (!element) return kRefused;
        if (element->GetDateTime().GetStatus() != COleDateTime::valid ||
            element->GetGlobalDuration().GetStatus() != COleDateTimeSpan::valid)
            return kRefused;
        if (IsFiltered()) ResetFilter();
        std::unique_ptr<T> owned(copy ? Clone(element) : element);
        const CMyOleDateTime start = element->GetDateTime();
        int at = 0;
        if (!m_elements.empty() && !(start < m_elements.front()->GetDateTime())) {
            // After every element that starts earlier; an equal one can only start within the
            // same second, so the search for a duplicate ends two days on (a join of downloads
            // re-adds thousands of kept records).
            at = static_cast<int>(
                std::partition_point(m_elements.begin(), m_elements.end(),
                                     [&](const std::unique_ptr<T>& e) { return start > e->GetDateTime(); }) -
                m_elements.begin());
            const CMyOleDateTime limit = start + CMyOleDateTimeSpan(2, 0, 0, 0);
            for (int i = at; i < Size() && !(At(i).GetDateTime() > limit); ++i) {
                const T& e = At(i);
                // Without copy, `owned` destroys the handed-over element; with it, only our copy.
                if (element->IsTimeStampEqual(e) && element->IsContentEqual(e)) return kDuplicate;
            }
        }
        m_elements.insert(m_elements.begin() + at, std::move(owned));
        const int moved = RemoveOverlaps(at);
        m_lastIndex = Size() - 1;
        return moved > 0 ? kOverlapped : at;
    }

    // Destroys every element and overlapped element, last first.
    virtual void RemoveAll() {
        while (!m_elements.empty()) m_elements.pop_back();
        while (!m_overlapped.empty()) m_overlapped.pop_back();
        ResetFilter();
    }

    // The index counts in the whole list: a window is dropped first.
    virtual void RemoveAt(int index) {
        if (IsFiltered()) ResetFilter();
        if (index < 0 || index >= Size()) AfxThrowInvalidArgException();
        m_elements.erase(m_elements.begin() + index);
        m_lastIndex = Size() - 1;
    }

    virtual int GetCount() const { return m_lastIndex - m_firstIndex + 1; }
    virtual int GetSize() const { return GetCount(); }

    // Whether any element of the whole list has a night date within from ... to.
    virtual bool HasElementBetween(const CMyOleDateTime& from, const CMyOleDateTime& to) const {
        if (GetCount() < 1) return false;
        for (const auto& e : m_elements) {
            const CMyOleDateTime nc = e->GetNCDate();
            if (from <= nc && nc <= to) return true;
        }
        return false;
    }

    virtual bool IsEmpty() const { return m_elements.empty(); }

    // Narrows the list to the elements whose night dates lie in from ... to; with
    // includePrevious, also the element in force when the window opens. A window that is not
    // valid, or reversed, leaves the list unfiltered and gives -1; otherwise the count.
    virtual int SetFilter(const CMyOleDateTime& from, const CMyOleDateTime& to, bool includePrevious) {
        ResetFilter();
        if (from.GetStatus() == COleDateTime::valid && to.GetStatus() == COleDateTime::valid) {
            m_filterStart = from;
            m_filterEnd = to;
        }
        return ApplyFilter(includePrevious);
    }

    virtual void ResetFilter() {
        m_filterStart = CMyOleDateTime(0.0);
        m_filterStart.SetStatus(COleDateTime::invalid);
        m_filterEnd = m_filterStart;
        m_firstIndex = 0;
        m_lastIndex = Size() - 1;
    }

    virtual bool IsFiltered() const {
        return m_filterStart.GetStatus() == COleDateTime::valid && m_filterEnd.GetStatus() == COleDateTime::valid &&
               m_filterStart <= m_filterEnd;
    }

    virtual bool GetFilter(CMyOleDateTime& from, CMyOleDateTime& to) const {
        if (!IsFiltered()) return false;
        from = m_filterStart;
        to = m_filterEnd;
        return true;
    }

    // Appends every element of the whole list (they stay this list's); returns their count.
    virtual int GetAllElements(PointerArray& out) const {
        for (const auto& e : m_elements) out.Add(e.get());
        return Size();
    }
    virtual int GetOverlappedElements(PointerArray& out) const {
        for (const auto& e : m_overlapped) out.Add(e.get());
        return GetOverlappedCount();
    }

    virtual bool IsToleranceValid() const {
        return m_tolerance.GetStatus() == COleDateTimeSpan::valid && static_cast<double>(m_tolerance) >= 0.0;
    }

    virtual int GetOverlappedCount() const { return static_cast<int>(m_overlapped.size()); }

    // Adds copies of the other's overlapped elements, then of its elements; the other is unchanged.
    virtual void Merge(const DateFilteredArray& other) {
        if (&other == this) return;  // every element would only meet itself
        for (const auto& e : other.m_overlapped) Add(e.get(), true);
        for (const auto& e : other.m_elements) Add(e.get(), true);
    }

protected:
    virtual int ApplyFilter(bool includePrevious) {
        if (!IsFiltered()) return -1;
        const int n = Size();
        if (HasElementBetween(m_filterStart, m_filterEnd)) {
            int first = 0;
            while (first < n - 1 && !(At(first).GetNCDate() >= m_filterStart)) ++first;
            if (includePrevious && first > 0) --first;
            int last = n - 1;
            while (last > 0 && !(At(last).GetNCDate() <= m_filterEnd)) --last;
            m_firstIndex = first;
            m_lastIndex = last;
        } else if (n > 0) {
            if (includePrevious) {
                int previous = 0;
                for (int i = n - 1; i >= 0; --i) {
                    if (!(At(i).GetDateTime() > m_filterStart)) {
                        previous = i;
                        break;
                    }
                }
                m_firstIndex = m_lastIndex = previous;
            } else {
                m_firstIndex = 0;
                m_lastIndex = -1;
            }
        }
        return GetCount();
    }

    // Moves aside the neighbours that the element at `index` overlaps by more than the
    // tolerance: the one before it when it ends too late, and those after it while they start
    // too early. Returns how many were moved.
    virtual int RemoveOverlaps(int index) {
        if (!IsToleranceValid()) return 0;
        const CMyOleDateTime start = At(index).GetDateTime();
        const CMyOleDateTime end = At(index).GetEndDateTime();
        int count = 0;
        if (index > 0 && At(index - 1).GetEndDateTime() > start + m_tolerance) {
            MoveAside(index - 1);
            ++count;
            --index;
        }
        const int j = index + 1;
        while (j < Size() && At(j).GetDateTime() + m_tolerance < end) {
            MoveAside(j);
            ++count;
        }
        m_lastIndex = Size() - 1;
        return count;
    }

    // An element equal to one already set aside is not kept twice (without copy it is destroyed).
    virtual void AddToOverlapped(T* element, bool copy) {
        std::unique_ptr<T> owned(copy ? nullptr : element);
        for (const auto& e : m_overlapped)
            if (e->IsTimeStampEqual(*element) && e->IsContentEqual(*element)) return;
        m_overlapped.emplace_back(copy ? Clone(element) : owned.release());
    }

    // A copy of the element's most-derived class; std::bad_cast when that is not a T.
    static T* Clone(const T* element) {
        std::unique_ptr<TimeStampedElement> copy(static_cast<const TimeStampedElement*>(element)->AllocCopy());
        T* typed = dynamic_cast<T*>(copy.get());
        if (!typed) throw std::bad_cast();
        copy.release();
        return typed;
    }

private:
    int Size() const { return static_cast<int>(m_elements.size()); }
    const T& At(int index) const { return *m_elements[static_cast<std::size_t>(index)]; }
    // Halves toward zero, as the search was written (lo + hi may be -1).
    static int Mid(int lo, int hi) { return (lo + hi) / 2; }
    std::size_t WindowIndex(int i) const {
        const long long index = static_cast<long long>(m_firstIndex) + i;
        if (index < m_firstIndex || index > m_lastIndex || index < 0 || index >= Size()) AfxThrowInvalidArgException();
        return static_cast<std::size_t>(index);
    }
    void MoveAside(int index) {
        T* element = m_elements[static_cast<std::size_t>(index)].release();
        m_elements.erase(m_elements.begin() + index);
        AddToOverlapped(element, false);
    }

    // Sorted by time stamp; a deque, as a download gives its records newest first.
    std::deque<std::unique_ptr<T>> m_elements;
    std::vector<std::unique_ptr<T>> m_overlapped;  // in the order they were moved aside
    CMyOleDateTime m_filterStart;
    CMyOleDateTime m_filterEnd;
    int m_firstIndex = 0;
    int m_lastIndex = -1;
    CMyOleDateTimeSpan m_tolerance;
};
