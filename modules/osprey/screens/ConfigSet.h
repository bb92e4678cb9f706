#pragma once
// One programmed settings set: a complete settings record (a Cedar's), whose configuration date
// is the moment from which the device applies it, and its number in the list (0 for the current
// settings, then 1, 2 ... in date order; renumbered whenever the list is shown).

#include "modules/osprey/data/COspreySettings.h"

namespace osprey {

class ConfigSet {
public:
    // Number 0, cleared settings dated now.
    ConfigSet();
    explicit ConfigSet(const COspreySettings& settings, unsigned number = 0);
    ConfigSet(const ConfigSet& other) = default;
    ConfigSet& operator=(const ConfigSet& other) = default;
    virtual ~ConfigSet() = default;

    // Earlier first.
    bool operator<(const ConfigSet& other) const { return GetConfigDateTime() < other.GetConfigDateTime(); }
    void SetSettings(const COspreySettings& settings) { m_Settings = settings; }
    CMyOleDateTime GetConfigDateTime() const { return m_Settings.GetConfigDateTime(); }
    void SetConfigDateTime(const CMyOleDateTime& date) { m_Settings.SetConfigDateTime(date); }
    unsigned GetNumber() const { return m_SetNumber; }
    void SetNumber(unsigned number) { m_SetNumber = number; }

    unsigned m_SetNumber = 0;
    COspreySettings m_Settings{MORVANE_CEDAR};
};

}  // namespace osprey
