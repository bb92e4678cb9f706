#pragma once
// The list of programmed settings sets that the device views show and edit: complete settings
// records, each dated from when the device applies it, kept in date order, the device's current
// settings first (dated with the device's clock when they were read). `Set` gives its date with
// GetConfigDateTime(); the list is a plain std::list of sets.

#include <iterator>
#include <list>

#include "common/base/CMyOleDateTime.h"

namespace modkit {

enum class NewSetDate {
    Accepted,
    BeforeDeviceClock,  // earlier than the current settings' date
    AlreadyProgrammed,  // the date of a set already in the list (the current settings' included)
};

template <class Set>
NewSetDate CheckNewSetDate(const std::list<Set>& sets, const CMyOleDateTime& date) {
    if (!sets.empty() && date < sets.front().GetConfigDateTime()) return NewSetDate::BeforeDeviceClock;
    for (const Set& s : sets)
        if (s.GetConfigDateTime() == date) return NewSetDate::AlreadyProgrammed;
    return NewSetDate::Accepted;
}

// Inserts after the current settings, before the first set dated later; returns the position
// counted from 1 after the current settings.
template <class Set>
int InsertSet(std::list<Set>& sets, const Set& set) {
    if (sets.empty()) {
        sets.push_back(set);
        return 0;
    }
    auto it = std::next(sets.begin());
    int position = 1;
    while (it != sets.end() && !(set.GetConfigDateTime() < it->GetConfigDateTime())) {
        ++it;
        ++position;
    }
    sets.insert(it, set);
    return position;
}

// What the editing starts from: the current settings, then only the sets still to come (the
// sets whose date has passed are already in force on the device).
template <class Set>
std::list<Set> SetsStillToCome(const Set& current, const std::list<Set>& sets) {
    std::list<Set> out{current};
    for (const Set& s : sets)
        if (current.GetConfigDateTime() < s.GetConfigDateTime()) out.push_back(s);
    return out;
}

}  // namespace modkit
