/*
 * Builds a settings set, either cleared and dated now or copied from a given record.
 */
#include "modules/osprey/screens/ConfigSet.h"

namespace osprey {

ConfigSet::ConfigSet() {
    m_Settings.Clear();
    m_Settings.SetConfigDateTime(CMyOleDateTime::GetTickCount());
}

ConfigSet::ConfigSet(const COspreySettings& settings, unsigned number) : m_SetNumber(number) {
    SetSettings(settings);
}

}  // namespace osprey
