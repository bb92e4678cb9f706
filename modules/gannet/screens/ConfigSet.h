#pragma once
// One programmed settings set: a complete settings record, whose configuration date is the
// moment from which the device applies it, and its number in the list (0 for the current
// settings, then 1, 2 ... in date order; renumbered whenever the list is shown).

#include "modules/gannet/data/CTernAutoSettings.h"

namespace gannet {

class ConfigSet {
public:
    // Number 0, cleared settings dated now.
    ConfigSet();
    explicit ConfigSet(const CTernAutoSettings& settings, unsigned number = 0);
    ConfigSet(const ConfigSet& other);
    ConfigSet& operator=(const ConfigSet& other);
    virtual ~ConfigSet();

    // Earlier first.
    bool operator<(const ConfigSet& other) const;
    void SetSettings(const CTernAutoSettings& settings) { m_Settings = settings; }
    const CMyOleDateTime& GetConfigDateTime() const { return m_Settings.GetConfigDateTime(); }

    unsigned m_SetNumber = 0;
    CTernAutoSettings m_Settings{SOMNIVALE_CEDAR};
};

}  // namespace gannet
