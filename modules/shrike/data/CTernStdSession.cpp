#include "modules/shrike/data/CTernStdSession.h"

#include "modules/kit/data/SettingsRecord.h"

namespace shrike {

CTernStdSession::CTernStdSession() {
    CTernStdSession::ResetSession();
}

CTernStdSession::CTernStdSession(const CTernStdSession& other) : CTernBaseSession() {
    *this = other;
}

void CTernStdSession::ResetSession() {
    CTernBaseSession::ResetSession();
    m_Pressure = 0.0;
    m_MeanPressure = 0.0;
}

CTernStdSession& CTernStdSession::operator=(const CTernStdSession& other) {
    if (this == &other) return *this;
    CTernBaseSession::operator=(other);
    m_Pressure = other.m_Pressure;
    m_MeanPressure = other.m_MeanPressure;
    return *this;
}

bool CTernStdSession::operator==(const CTernStdSession& other) const {
    return CTernBaseSession::operator==(other) && m_Pressure == other.m_Pressure &&
           m_MeanPressure == other.m_MeanPressure;
}

bool CTernStdSession::IsContentEqual(const TimeStampedElement& other) const {
    const CTernStdSession* o = modkit::AsRecordOf<CTernStdSession>(other);
    return o && *this == *o;
}

}  // namespace shrike
