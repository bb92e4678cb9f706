#pragma once
// One programmed settings set: a set number (0 by default) and a complete bilevel settings
// record, whose configuration date is the moment from which the device applies it. Sets order by
// that date, earlier first.

#include "common/base/CMyOleDateTime.h"
#include "modules/bilevel/data/CBILSettings.h"

namespace bilevel {

class ConfigSet {
public:
    // Number 0, cleared settings dated now.
    ConfigSet() {
        m_Settings.Clear();
        m_Settings.SetConfigDateTime(CMyOleDateTime::GetTickCount());
    }
    explicit ConfigSet(const CBILSettings& settings, unsigned number = 0) : m_SetNumber(number) {
        SetSettings(settings);
    }
    ConfigSet(const ConfigSet& other) = default;
    ConfigSet& operator=(const ConfigSet& other) = default;
    virtual ~ConfigSet() = default;

    bool operator<(const ConfigSet& other) const { return GetConfigDateTime() < other.GetConfigDateTime(); }

    void SetSettings(const CBILSettings& settings) { m_Settings = settings; }
    CMyOleDateTime GetConfigDateTime() const { return m_Settings.GetConfigDateTime(); }

    unsigned m_SetNumber = 0;
    CBILSettings m_Settings;
};

}  // namespace bilevel
