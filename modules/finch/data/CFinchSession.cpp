/*
 * Adds the two pressures to the platform's session record. Reset, assignment, comparison and
 * archiving each treat the base record and the pressures together, so a further field must be
 * added to all four.
 */
#include "modules/finch/data/CFinchSession.h"

#include "platform/core/CArchive.h"

namespace finch {

CFinchSession::CFinchSession() {
    // Named with its class because a virtual call in a constructor would not reach a derived
    // override anyway.
    CFinchSession::ResetSession();
}

CFinchSession::CFinchSession(const CFinchSession& other) : CBaseSession() {
    *this = other;
}

void CFinchSession::ResetSession() {
    CBaseSession::ResetSession();
    ResetPressures();
}

CFinchSession& CFinchSession::operator=(const CFinchSession& other) {
    if (this == &other) return *this;
    CBaseSession::operator=(other);
    SessionPressures::operator=(other);
    return *this;
}

int CFinchSession::operator==(const CFinchSession& other) const {
    return CBaseSession::operator==(other) && SamePressures(other) ? 1 : 0;
}

void CFinchSession::Serialize(CArchive& ar) {
    CBaseSession::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_Pressure << m_MeanPressure;
        return;
    }
    if (m_nClassVersion != 1) return;
    ar >> m_Pressure >> m_MeanPressure;
}

}  // namespace finch
