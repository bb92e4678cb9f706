#pragma once
// The list of programmed settings sets that the device views show and edit: complete settings
// records, each dated from when the device applies it, kept in date order, the device's current
// settings first (dated with the device's clock when they were read). `Set` gives its date with
// GetConfigDateTime(); the list is a plain std::list of sets. ConfigSetOf is such a set for a
// module's settings record.

#include <iterator>
#include <list>

#include "common/base/CMyOleDateTime.h"

namespace modkit {

// One programmed settings set: a complete settings record of the model `kType`, whose
// configuration date is the moment from which the device applies it, and its number in the list
// (0 for the current settings, then 1, 2 ... in date order; renumbered whenever the list is
// shown).
template <class Settings, auto kType>
class ConfigSetOf {
public:
    // Number 0, cleared settings dated now.
    ConfigSetOf() {
        m_Settings.Clear();
        m_Settings.SetConfigDateTime(CMyOleDateTime::GetTickCount());
    }
    explicit ConfigSetOf(const Settings& settings, unsigned number = 0) : m_SetNumber(number) { m_Settings = settings; }
    ConfigSetOf(const ConfigSetOf& other) : ConfigSetOf(other.m_Settings, other.m_SetNumber) {}
    ConfigSetOf& operator=(const ConfigSetOf& other) {
        if (this != &other) {
            m_SetNumber = other.m_SetNumber;
            m_Settings = other.m_Settings;
        }
        return *this;
    }
    virtual ~ConfigSetOf() = default;

    // Earlier first.
    bool operator<(const ConfigSetOf& other) const { return GetConfigDateTime() < other.GetConfigDateTime(); }
    void SetSettings(const Settings& settings) { m_Settings = settings; }
    const CMyOleDateTime& GetConfigDateTime() const { return m_Settings.GetConfigDateTime(); }
    void SetConfigDateTime(const CMyOleDateTime& date) { m_Settings.SetConfigDateTime(date); }

    unsigned m_SetNumber = 0;
    Settings m_Settings{kType};
};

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
