/*
 * Builds, copies and orders programmed settings sets. The order looks at the configuration date
 * alone: the set number plays no part in it, so two sets with the same date count as equivalent,
 * whatever their numbers or settings.
 */
#include "modules/gannet/screens/ConfigSet.h"

namespace gannet {

ConfigSet::ConfigSet() {
    m_Settings.Clear();
    m_Settings.SetConfigDateTime(CMyOleDateTime::GetTickCount());
}

ConfigSet::ConfigSet(const CTernAutoSettings& settings, unsigned number) : m_SetNumber(number) {
    m_Settings = settings;
}

ConfigSet::ConfigSet(const ConfigSet& other) : ConfigSet(other.m_Settings, other.m_SetNumber) {}

ConfigSet& ConfigSet::operator=(const ConfigSet& other) {
    if (this != &other) {
        m_SetNumber = other.m_SetNumber;
        m_Settings = other.m_Settings;
    }
    return *this;
}

ConfigSet::~ConfigSet() = default;

bool ConfigSet::operator<(const ConfigSet& other) const {
    return GetConfigDateTime() < other.GetConfigDateTime();
}

}  // namespace gannet
