/*
 * Joins the platform's session record with the session's pressures. Reset, assignment and
 * comparison each handle the base record first and the pressures second, so a record is never
 * equal on one half alone.
 */
#include "modules/shrike/data/CTernStdSession.h"

#include "modules/kit/data/SettingsRecord.h"

namespace shrike {

CTernStdSession::CTernStdSession() {
    // Named with its class because an override in a derived class is not reached during
    // construction.
    CTernStdSession::ResetSession();
}

CTernStdSession::CTernStdSession(const CTernStdSession& other) : CTernBaseSession() {
    *this = other;
}

void CTernStdSession::ResetSession() {
    CTernBaseSession::ResetSession();
    ResetPressures();
}

CTernStdSession& CTernStdSession::operator=(const CTernStdSession& other) {
    if (this == &other) return *this;
    CTernBaseSession::operator=(other);
    SessionPressures::operator=(other);
    return *this;
}

bool CTernStdSession::operator==(const CTernStdSession& other) const {
    return CTernBaseSession::operator==(other) && SamePressures(other);
}

bool CTernStdSession::IsContentEqual(const TimeStampedElement& other) const {
    const CTernStdSession* o = modkit::AsRecordOf<CTernStdSession>(other);
    return o && *this == *o;
}

}  // namespace shrike
