#pragma once
// One therapy session of the Morvane-platform fixed-pressure device, read from the patient's
// memory card: the platform's session record plus the session's pressure and mean pressure
// (tenths of cmH2O).

#include "modules/kit/fixed/data/SessionPressures.h"
#include "plover/morvane/CBaseSession.h"

namespace finch {

class CFinchSession : public CBaseSession, public modkit::fixed::SessionPressures {
public:
    CFinchSession();
    CFinchSession(const CFinchSession& other);
    ~CFinchSession() override = default;

    // The base record, then the two pressures; a load reads them only after a base record of
    // version 1, and otherwise leaves them 0.
    void Serialize(CArchive& ar) override;
    // The base reset, then both pressures 0.
    void ResetSession() override;

    CFinchSession& operator=(const CFinchSession& other);
    // 1 when equal as base sessions and both pressures are equal, else 0.
    int operator==(const CFinchSession& other) const;
    int operator!=(const CFinchSession& other) const { return *this == other ? 0 : 1; }
};

}  // namespace finch
